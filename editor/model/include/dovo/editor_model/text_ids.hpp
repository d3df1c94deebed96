#pragma once
// The dictionary ids of the load editor's texts, each named once, for the model, the drawing and the windows.

namespace dovo::editor::text {

// Menu titles and items.
inline constexpr int kMenuFile = 5;
inline constexpr int kMenuHelp = 7;
inline constexpr int kMenuLayout = 2168;
inline constexpr int kMenuView = 2169;
inline constexpr int kMenuWindow = 2170;
inline constexpr int kPrint = 2201;
inline constexpr int kPrintPreview = 2202;
inline constexpr int kPrintSetup = 2203;
inline constexpr int kSaveAndUpdate = 2204;
inline constexpr int kSaveAsNewLoad = 2205;
inline constexpr int kExitRebuilt = 2206;  // the Exit item of a menu bar built again
inline constexpr int kExit = 2157;         // also the Layer Editor's close button
inline constexpr int kClearAllBoxes = 2210;
inline constexpr int kLayerEditor = 2211;
inline constexpr int kColumnsToMin = 2212;
inline constexpr int kColumnsToMax = 2213;
inline constexpr int kCentre = 2214;
inline constexpr int kCentreLength = 2241;
inline constexpr int kCentreWidth = 2242;
inline constexpr int kCentreBoth = 2243;
inline constexpr int kAlign = 2236;
inline constexpr int kAlignLengthStart = 2237;
inline constexpr int kAlignLengthEnd = 2238;
inline constexpr int kAlignWidthEnd = 2239;
inline constexpr int kAlignWidthStart = 2240;
inline constexpr int kSelectBox = 2216;
inline constexpr int kStatusBar = 2217;
inline constexpr int kViewRestrictions = 2218;
inline constexpr int kStatistics = 2219;
inline constexpr int kAutoUpdate = 2171;
inline constexpr int kCascade = 2222;
inline constexpr int kTile = 2223;
inline constexpr int kHelpIndex = 2225;
inline constexpr int kAbout = 2227;
// Captions and the load dimensions line.
inline constexpr int kLoadTitle = 2049;
inline constexpr int kMessageCaption = 2070;  // every dictionary message box
inline constexpr int kLoadTypeColumns = 2021;
inline constexpr int kLoadTypeLayers = 2022;
inline constexpr int kLoadTypeUnit = 2023;
inline constexpr int kLoadTypeVehicle = 2172;
inline constexpr int kLoadTypeOther = 2024;
inline constexpr int kLayerView = 2231;
inline constexpr int k3DView = 2158;
inline constexpr int kReferenceDimensions = 2000;
inline constexpr int kFront = 2173;
// The pointer's status text in the layer view.
inline constexpr int kHeightUnderPointer = 2001;
inline constexpr int kBoxesInLoad = 2349;
// The Exit question.
inline constexpr int kExitQuestion = 2056;
// Saving.
inline constexpr int kSaveViolation = 2052;
inline constexpr int kSaveAnyway = 2053;
inline constexpr int kSaveKeepsStored = 2054;
inline constexpr int kSaveEmpty = 2055;
// The pattern-layer commands.
inline constexpr int kPatternFourLayers = 2328;
inline constexpr int kNotChanged = 2324;
inline constexpr int kCopyLayer3To4 = 2337;
inline constexpr int kAddFourthLayer = 2338;
inline constexpr int kCopyLayer1To4 = 2339;
inline constexpr int kRepeatPattern = 2340;
inline constexpr int kNeedsFourLayers = 2341;
inline constexpr int kDeleteLayer4 = 2342;
// About.
inline constexpr int kAboutCaption = 2163;
inline constexpr int kAboutVersion = 2164;
inline constexpr int kAboutCopyright = 6271;
// The print preview's buttons.
inline constexpr int kPreviewPrint = 2500;
inline constexpr int kPreviewNext = 2501;
inline constexpr int kPreviewPrev = 2502;
inline constexpr int kPreviewTwoPages = 2503;
inline constexpr int kPreviewZoomIn = 2504;
inline constexpr int kPreviewZoomOut = 2505;
inline constexpr int kPreviewClose = 2506;
inline constexpr int kPreviewOnePage = 2507;
// The restriction check's findings and the inner-type check.
inline constexpr int kTooHeavy = 2029;
inline constexpr int kUnsupported = 2030;
inline constexpr int kTooHigh = 2031;
inline constexpr int kCentreOfGravity = 2032;
inline constexpr int kMixedColumn = 2033;
inline constexpr int kUnevenLayer = 2034;
inline constexpr int kAllMet = 2035;
inline constexpr int kTooFewBoxes = 2039;
inline constexpr int kFewerThanOrdered = 2040;
inline constexpr int kMoreThanOrdered = 2041;
inline constexpr int kArePlaced = 2042;
inline constexpr int kAxle = 2251;
inline constexpr int kAxleOverLoad = 2252;
// The layer operations' refusals.
inline constexpr int kCopyTooHigh = 2036;
inline constexpr int kLayersFull = 2037;
inline constexpr int kNewLayerTooHigh = 2038;
inline constexpr int kOverhangTooLarge = 2326;
inline constexpr int kOverhangTooTight = 2327;
inline constexpr int kOverhangNotANumber = 2329;
// The texts the pictures write.
inline constexpr int kPictureMaxHeight = 2026;
inline constexpr int kPictureWeight = 2027;
inline constexpr int kPictureHeight = 2028;
inline constexpr int kPictureOuterLength = 2047;
inline constexpr int kPictureElevation = 2048;
// Printing's status text.
inline constexpr int kPrinting = 2508;
inline constexpr int kPrintingDone = 2509;
// The dialogs: captions, the Statistics grid's headings, the Select Box's close button.
inline constexpr int kPromptSelectBox = 2137;
inline constexpr int kLayerEditorCaption = 2142;  // also the Layer Editor command's prompt
inline constexpr int kStatisticsCaption = 2143;   // also the Statistics command's prompt
inline constexpr int kRestrictionsCaption = 2144;
inline constexpr int kSelectBoxCaption = 2145;
inline constexpr int kClose = 2162;
inline constexpr int kStatAxle = 2249;
inline constexpr int kStatZone = 2250;
inline constexpr int kStatBoxes = 2510;
inline constexpr int kStatBoxShare = 2511;
inline constexpr int kStatWeight = 2512;
inline constexpr int kStatWeightShare = 2513;
inline constexpr int kStatTotal = 2514;
inline constexpr int kStatHeight = 2515;
inline constexpr int kStatWidth = 2516;
inline constexpr int kStatLength = 2517;
// The Layer Editor's buttons and group.
inline constexpr int kLayerNew = 2146;
inline constexpr int kLayerCopy = 2147;
inline constexpr int kLayerUp = 2148;
inline constexpr int kLayerDown = 2149;
inline constexpr int kLayerCenter = 2150;
inline constexpr int kLayerDelete = 2151;
inline constexpr int kLayerFlipLength = 2152;
inline constexpr int kLayerFlipWidth = 2153;
inline constexpr int kLayerFlipBoth = 2154;
inline constexpr int kLayerFlipGroup = 2155;
inline constexpr int kLayerPad = 2156;
// The status bar's prompt of each command.
inline constexpr int kPromptPrintSetup = 2088;
inline constexpr int kPromptPrint = 2089;
inline constexpr int kPromptPrintPreview = 2090;
inline constexpr int kPromptAbout = 2091;
inline constexpr int kPromptHelpIndex = 2093;
inline constexpr int kPromptHelpUsing = 2094;
inline constexpr int kPromptCascade = 2105;
inline constexpr int kPromptTile = 2107;
inline constexpr int kPromptStatusBar = 2123;
inline constexpr int kPromptViewRestrictions = 2138;
inline constexpr int kPromptColumnsToMin = 2139;
inline constexpr int kPromptColumnsToMax = 2140;
inline constexpr int kPromptSaveAndUpdate = 2174;
inline constexpr int kPromptSaveAsNewLoad = 2175;
inline constexpr int kPromptExit = 2176;
inline constexpr int kPromptTopFrame = 2177;
inline constexpr int kPromptCornerPosts = 2178;
inline constexpr int kPromptClearAllBoxes = 2179;
inline constexpr int kPromptChangeLoad = 2180;
inline constexpr int kPromptAutoUpdate = 2181;
inline constexpr int kPromptIdle = 2182;
inline constexpr int kPromptMdiChild = 2183;
inline constexpr int kPromptLoadMarks = 2233;
inline constexpr int kPromptAxles = 2234;
inline constexpr int kPromptZones = 2235;
inline constexpr int kPromptCentreLength = 2244;
inline constexpr int kPromptCentreWidth = 2245;
inline constexpr int kPromptCentreBoth = 2246;

}  // namespace dovo::editor::text
