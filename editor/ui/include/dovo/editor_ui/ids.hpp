#pragma once
// The load editor's command ids, each named once; the dictionary ids of its texts are in text_ids.hpp, beside the
// model that shows some of them itself.
#include "dovo/editor_model/text_ids.hpp"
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
// The pattern-layer commands (no menu item sends them). A pattern repeats layers 1 and 2 in layer 3 (three layers)
// or in layers 3 and 4 (four layers); A and B say which of the two layers a pattern layer follows.
inline constexpr int kPatternThreeLayers = 4000;
inline constexpr int kPatternFourLayers = 4001;
inline constexpr int kPatternFlipLength = 4002;
inline constexpr int kPatternFlipWidth = 4003;
inline constexpr int kPatternFlipBoth = 4004;
inline constexpr int kPatternCentre = 4005;
inline constexpr int kPatternCopy3To4 = 4006;
inline constexpr int kPatternCopy1To4 = 4007;
inline constexpr int kPatternRepeat = 4008;
inline constexpr int kPatternDeleteLayer4 = 4009;
inline constexpr int kPatternA = 4010;
inline constexpr int kPatternAB = 4011;
inline constexpr int kPatternNone = 4012;
inline constexpr int kPatternB = 4013;
inline constexpr int kPatternFirst = kPatternThreeLayers;
inline constexpr int kPatternLast = kPatternB;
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

// --- Internal error numbers shown with ShowErrorNumber ---------------------------------------------------------------
inline constexpr int kErrorCommandLine = 2700;

}  // namespace dovo::editor
