#pragma once
// The load editor's command ids and the dictionary ids of its texts, each named once.
#include "dovo/ui/framework/commands.hpp"

namespace dovo::editor {

// --- Commands of the menus and the in-view buttons ------------------------------------------------------------------
namespace cmd {
using namespace ui::cmd;
inline constexpr int kSaveAsNewLoad = 32768;
inline constexpr int kSaveAndUpdate = 32769;
inline constexpr int kColumnsToMin = 32770;
inline constexpr int kColumnsToMax = 32771;
inline constexpr int kViewTopFrame = 32772;
inline constexpr int kViewCornerPosts = 32773;
inline constexpr int kClearAllBoxes = 32774;
inline constexpr int kLayerEditor = 32775;
inline constexpr int kChangeLoad = 32776;
inline constexpr int kViewRestrictions = 32777;
inline constexpr int kAutoUpdate = 32778;
inline constexpr int kStatistics = 32779;
inline constexpr int kSelectBox = 32780;
inline constexpr int kTurnLayer = 32782;
inline constexpr int kOverhang = 32783;
inline constexpr int kViewLoadMarks = 32784;
inline constexpr int kViewAxles = 32785;
inline constexpr int kViewZones = 32786;
inline constexpr int kAlignLengthStart = 4014;
inline constexpr int kAlignLengthEnd = 4015;
inline constexpr int kAlignWidthEnd = 4016;
inline constexpr int kAlignWidthStart = 4017;
inline constexpr int kCentreLength = 4018;
inline constexpr int kCentreWidth = 4019;
inline constexpr int kCentreBoth = 4020;
// The pattern-layer commands (no menu item sends them).
inline constexpr int kPatternFirst = 4000;
inline constexpr int kPatternLast = 4013;
// The buttons in the views: the 3D view's directions, the display switches, redraw and the layer steps.
inline constexpr int kViewAngle1 = 2000;  // to 2003: isometric from corners 1 to 4
inline constexpr int kViewSide1 = 2004;
inline constexpr int kViewFront1 = 2005;
inline constexpr int kViewSide3 = 2006;
inline constexpr int kViewFront3 = 2007;
inline constexpr int kToggleWhite = 2008;
inline constexpr int kToggleCaptions = 2009;
inline constexpr int kToggleMarkedFaces = 2010;
inline constexpr int kToggleDetailed = 2011;
inline constexpr int kRedraw = 2012;
inline constexpr int kNextLayer = 2014;
inline constexpr int kPrevLayer = 2015;
inline constexpr int kViewTop = 2016;
}  // namespace cmd

// --- Dictionary texts ------------------------------------------------------------------------------------------------
namespace text {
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
inline constexpr int kExit = 2157;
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
inline constexpr int kMessageCaption = 2070;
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
}  // namespace text

// --- Internal error numbers shown with ShowErrorNumber ---------------------------------------------------------------
inline constexpr int kErrorCommandLine = 2700;

}  // namespace dovo::editor
