#pragma once
// Dictionary ids of the texts the shared module shows (English texts in platform/lang/dictionary/kvus.txt).
#include <cstdint>

namespace dovo::shared {

inline constexpr int16_t kMsgSuiteTitle = 48;         // title of the notice and stop boxes
inline constexpr int16_t kMsgHelpFileMissing = 626;   // help asked for and the help file is missing
inline constexpr int16_t kMsgFolderMissing = 4321;    // after the folder's name: a main folder is missing
inline constexpr int16_t kMsgStopFirstLine = 80;      // the stop box
inline constexpr int16_t kMsgStopSecondLine = 81;     //
inline constexpr int16_t kMsgNoticeTitle = 1245;      // after the suite title in the notice box
inline constexpr int16_t kMsgRunTimeError = 2061;     // before " #" and the error number
inline constexpr int16_t kMsgNotAvailable = 4195;     // the notice box
inline constexpr int16_t kMsgUnexpectedError = 5014;  // first line of the error box
inline constexpr int16_t kMsgErrorTitle = 5908;       // title of the error boxes
inline constexpr int16_t kMsgErrorNumber = 6189;      // before " #" and the error number in the error box
// The login question for a user code that is logged in already: 4107 '<code>' 6953, then 6954 to 6958 a line each.
inline constexpr int16_t kMsgUserLoggedIn = 4107;
inline constexpr int16_t kMsgUserLoggedIn1 = 6953;
inline constexpr int16_t kMsgUserLoggedIn2 = 6954;
inline constexpr int16_t kMsgUserLoggedIn3 = 6955;
inline constexpr int16_t kMsgUserLoggedIn4 = 6956;
inline constexpr int16_t kMsgUserLoggedIn5 = 6957;
inline constexpr int16_t kMsgUserLoggedIn6 = 6958;

}  // namespace dovo::shared
