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

// Buttons of the message dialogs (dvDialogs).
inline constexpr int16_t kMsgButtonOk = 1;
inline constexpr int16_t kMsgButtonCancel = 2;
inline constexpr int16_t kMsgButtonYes = 30;
inline constexpr int16_t kMsgButtonNo = 31;
inline constexpr int16_t kMsgDoNotShowAgain = 1268;  // the check box of most message dialogs
// The alert of type 1: title 1250; 1246, 1247, an empty line, 1248 and 1249 a line each.
inline constexpr int16_t kMsgAlertTitle = 1250;
inline constexpr int16_t kMsgAlertLine1 = 1246;
inline constexpr int16_t kMsgAlertLine2 = 1247;
inline constexpr int16_t kMsgAlertLine3 = 1248;
inline constexpr int16_t kMsgAlertGoOn = 1249;  // the last words of both alerts
// The alert of any other type: title 1267; 1263, 1264, an empty line, 1265, an empty line, 1266 and 1249.
inline constexpr int16_t kMsgAlert2Title = 1267;
inline constexpr int16_t kMsgAlert2Line1 = 1263;
inline constexpr int16_t kMsgAlert2Line2 = 1264;
inline constexpr int16_t kMsgAlert2Line3 = 1265;
inline constexpr int16_t kMsgAlert2Line4 = 1266;
// The save question: 386 (file) 387 (file), 397 400, an empty line, 617, then 618 and 619 indented.
inline constexpr int16_t kMsgSaveTitle = 384;
inline constexpr int16_t kMsgSaveFirstButton = 385;
inline constexpr int16_t kMsgSaveSecondButton = 5188;
inline constexpr int16_t kMsgSaveText1 = 386;
inline constexpr int16_t kMsgSaveText2 = 387;
inline constexpr int16_t kMsgSaveText3 = 397;
inline constexpr int16_t kMsgSaveText4 = 400;
inline constexpr int16_t kMsgSaveChoices = 617;
inline constexpr int16_t kMsgSaveChoice1 = 618;
inline constexpr int16_t kMsgSaveChoice2 = 619;
// The pnc question: title 3255; 3253, an empty line, 3254.
inline constexpr int16_t kMsgPncTitle = 3255;
inline constexpr int16_t kMsgPncLine1 = 3253;
inline constexpr int16_t kMsgPncLine2 = 3254;
// The pallet-restrictions question: ids beyond the language file, built into the dictionary library.
inline constexpr int16_t kMsgPalletRestrictions = 8269;
inline constexpr int16_t kMsgPalletRestrictionsTitle = 8270;
inline constexpr int16_t kMsgPalletRestrictionsCheck = 8271;

}  // namespace dovo::shared
