#pragma once
// Dictionary ids of the texts the shared module shows (English texts in platform/lang/dictionary/kvus.txt).
#include <cstdint>

namespace dovo::shared {

inline constexpr int16_t kMsgSuiteTitle = 48;         // title of the notice and stop boxes
inline constexpr int16_t kMsgStopFirstLine = 80;      // the stop box
inline constexpr int16_t kMsgStopSecondLine = 81;     //
inline constexpr int16_t kMsgNoticeTitle = 1245;      // after the suite title in the notice box
inline constexpr int16_t kMsgRunTimeError = 2061;     // before " #" and the error number
inline constexpr int16_t kMsgNotAvailable = 4195;     // the notice box
inline constexpr int16_t kMsgUserInUse = 4107;        // the login question: the code is in use
inline constexpr int16_t kMsgUserInUse1 = 6953;       //   after the code
inline constexpr int16_t kMsgUserInUse2 = 6954;       //   then one line each
inline constexpr int16_t kMsgUserInUse3 = 6955;       //
inline constexpr int16_t kMsgUserInUse4 = 6956;       //
inline constexpr int16_t kMsgUserInUse5 = 6957;       //
inline constexpr int16_t kMsgUserInUse6 = 6958;       //
inline constexpr int16_t kMsgFolderMissing = 4321;    // after a folder that is not there
inline constexpr int16_t kMsgUnexpectedError = 5014;  // first line of the error box
inline constexpr int16_t kMsgErrorTitle = 5908;       // title of the error boxes
inline constexpr int16_t kMsgErrorNumber = 6189;      // before " #" and the error number in the error box

}  // namespace dovo::shared
