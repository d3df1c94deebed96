// The layer view's editing through its controller, with a recording host: handles, the click cases (select, copy on
// top, band, new box, stack choice), moves and resizes, rest on release, keys, Alt+arrow pushes, Clear all, the
// pointer's status text and the stack combo. The layer is block_fixture.hpp's: a 1200 x 800 mm floor, boxes of
// 400 x 300 x 200 mm; here the picture is 750 x 500 pixels at (45, 5), so one pixel is 1.6 mm each way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "block_fixture.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/layer_controller.hpp"

namespace dovo::editor::test {
namespace {

using enum ui::ResizeHandle;

class RecordingViewHost : public LayerViewHost {
public:
    RecordingViewHost(CLoadModel& model, const CProjection& projection) : model_(model), projection_(projection) {}

    CLoadModel& Model() override { return model_; }
    const CProjection& Projection() override { return projection_; }
    void Beep() override { calls.push_back("beep"); }
    void SetCursor(ViewCursor c) override { cursor = c; }
    void SetWaitCursor(bool on) override { calls.push_back(on ? "wait" : "no wait"); }
    void SetCapture(bool on) override { captured = on; }
    bool WarpPointer(int x, int y) override {
        warps.push_back({x, y});
        if (on_warp) on_warp(x, y);
        return warp_moves;
    }
    void InvalidateOverlay() override {}
    void SetStatusText(const std::string& text) override { statuses.push_back(text); }
    void UpdateAllViews(long hint) override { calls.push_back("hint " + std::to_string(hint)); }
    int StackChoice() const override { return choice; }
    void FillStackCombo(int n) override {
        combo = n;
        choice = n - 1;
        calls.push_back("combo " + std::to_string(n));
    }

    int Beeps() const { return int(std::count(calls.begin(), calls.end(), "beep")); }
    int Hints() const { return int(std::count(calls.begin(), calls.end(), "hint 6")); }

    std::vector<std::string> calls;
    std::vector<std::string> statuses;
    std::vector<XYPoint> warps;
    std::function<void(int, int)> on_warp;
    bool warp_moves = true;
    ViewCursor cursor = ViewCursor::Arrow;
    bool captured = false;
    int choice = 0;
    int combo = 1;

private:
    CLoadModel& model_;
    const CProjection& projection_;
};

class LayerController : public BlockLayer {
protected:
    LayerController() {
        projection.picture_rect_layer = {45, 5, 795, 505};
        SetUpView(m, projection, kPictureLayer);
        m.header.iscale = 100;
    }

    // The client pixel of a model point in millimetres.
    XYPoint At(double x_mm, double y_mm) const {
        const XYPoint p = projection.ModelToScreen(int(x_mm * 100), int(y_mm * 100), 0);
        return {p.x + 45, p.y + 5};
    }
    // Selects a single box by a click, then makes it a stack of nz boxes (a click on a stack selects its top box).
    CBoxBlock* SelectStack(double x_mm, double y_mm, int nz) {
        CBoxBlock* box = Put(a, x_mm, y_mm, 0);
        Click(Centre(*box));
        EXPECT_EQ(controller.Selected(), box);
        box->nz = nz;
        box->z1 = box->z0 + nz * kBoxZ;
        return box;
    }
    // The centre pixel of a block.
    XYPoint Centre(const CBoxBlock& b) const {
        const XYPoint p = projection.ModelToScreen((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, b.z1);
        return {p.x + 45, p.y + 5};
    }
    void Press(XYPoint p, PointerState s = {}) { controller.OnLeftButtonDown(p.x, p.y, s); }
    void Move(XYPoint p, PointerState s = {}) { controller.OnMouseMove(p.x, p.y, s); }
    void Release(XYPoint p, PointerState s = {}) { controller.OnLeftButtonUp(p.x, p.y, s); }
    void Click(XYPoint p, PointerState s = {}) {
        Press(p, s);
        Release(p, s);
    }

    RecordingViewHost view{m, projection};
    LayerViewController controller{view};
};

// --- Pure rules ------------------------------------------------------------------------------------------------------
TEST(LayerViewRules, HandlesCountOnlyPointsOnOrInsideTheBlock) {
    // The block's rectangle: (100, 100) to (200, 180).
    const struct {
        int x, y, handle;
        const char* what;
    } cases[] = {
        {200, 140, kHandleNone, "on the right edge"},
        {196, 140, kHandleRight, "4 px inside the right edge"},
        {199, 140, kHandleRight, "1 px inside the right edge"},
        {195, 140, kHandleNone, "5 px inside the right edge"},
        {100, 140, kHandleLeft, "on the left edge"},
        {104, 140, kHandleLeft, "4 px inside the left edge"},
        {105, 140, kHandleNone, "5 px inside the left edge"},
        {99, 140, kHandleNone, "left of the block"},
        {60, 140, kHandleNone, "far left of the block"},
        {150, 100, kHandleTop, "on the top edge"},
        {150, 104, kHandleTop, "4 px below the top"},
        {150, 105, kHandleNone, "5 px below the top"},
        {150, 99, kHandleNone, "above the block"},
        {150, 180, kHandleBottom, "on the bottom edge"},
        {150, 176, kHandleBottom, "4 px above the bottom"},
        {150, 181, kHandleNone, "below the block"},
        {102, 102, kHandleTopLeft, "top-left corner"},
        {198, 102, kHandleTopRight, "top-right corner"},
        {102, 178, kHandleBottomLeft, "bottom-left corner"},
        {198, 178, kHandleBottomRight, "bottom-right corner"},
        {100, 100, kHandleNone, "the corner point itself"},
        {150, 140, kHandleNone, "the middle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HandleAt(100, 100, 200, 180, c.x, c.y), c.handle) << c.what;
    }
}

TEST(LayerViewRules, CursorFollowsBandFreeMoveAndHandle) {
    const struct {
        bool band, free_move;
        int handle;
        bool selection;
        ViewCursor cursor;
    } cases[] = {
        {true, true, kHandleTop, true, ViewCursor::Cross},
        {false, true, kHandleTop, true, ViewCursor::FreeMove},
        {false, false, kHandleNone, true, ViewCursor::Selection},
        {false, false, kHandleNone, false, ViewCursor::Arrow},
        {false, false, kHandleTop, true, ViewCursor::SizeNS},
        {false, false, kHandleBottom, true, ViewCursor::SizeNS},
        {false, false, kHandleLeft, true, ViewCursor::SizeWE},
        {false, false, kHandleRight, true, ViewCursor::SizeWE},
        {false, false, kHandleTopLeft, true, ViewCursor::SizeNWSE},
        {false, false, kHandleBottomRight, true, ViewCursor::SizeNWSE},
        {false, false, kHandleTopRight, true, ViewCursor::SizeNESW},
        {false, false, kHandleBottomLeft, true, ViewCursor::SizeNESW},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CursorFor(c.band, c.free_move, c.handle, c.selection), c.cursor) << c.handle;
    }
}

// --- Clicks ----------------------------------------------------------------------------------------------------------
TEST_F(LayerController, AClickSelectsTheClickedBoxAndTheRestMergesAgain) {
    Put(a, 0, 0, 0, 3, 1, 1);
    Press(At(600, 150));
    ASSERT_NE(controller.Selected(), nullptr);
    EXPECT_EQ(Describe(*controller.Selected()), "A 400,0,0 1x1x1");
    EXPECT_TRUE(controller.Dragging());
    EXPECT_TRUE(view.captured);
    Release(At(600, 150));
    EXPECT_FALSE(view.captured);
    EXPECT_EQ(view.Hints(), 0) << "nothing changed";
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"A 0,0,0 1x1x1", "A 800,0,0 1x1x1", "A 400,0,0 1x1x1"}));
    EXPECT_EQ(view.combo, 1);
}

TEST_F(LayerController, ClickingTheSelectedStackWithOneChosenKeepsTheTopBoxSelected) {
    CBoxBlock* stack = SelectStack(0, 0, 4);
    view.choice = 0;  // "1"
    Click(At(200, 150));
    EXPECT_EQ(controller.Selected(), stack);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"A 0,0,0 1x1x3", "A 0,0,600 1x1x1"}));
    EXPECT_EQ(view.combo, 1);
}

TEST_F(LayerController, CtrlClickStacksACopyThatMovesOnlyAfterTheRelease) {
    Put(a, 0, 0, 0);
    const XYPoint p = At(200, 150);
    Press(p, {.ctrl = true});
    ASSERT_NE(controller.Selected(), nullptr);
    EXPECT_EQ(Describe(*controller.Selected()), "A 0,0,200 1x1x1");
    Move({p.x + 100, p.y}, {.ctrl = true});
    EXPECT_EQ(Describe(*controller.Selected()), "A 0,0,200 1x1x1") << "a new copy ignores moves";
    Release({p.x + 100, p.y}, {.ctrl = true});
    EXPECT_EQ(view.Hints(), 1);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"A 0,0,0 1x1x1", "A 0,0,200 1x1x1"}));
}

TEST_F(LayerController, RefusedClicksBeepAndChangeNothing) {
    Put(a, 0, 0, 0);
    const struct {
        const char* what;
        PointerState state;
        bool type_chosen;
    } cases[] = {
        {"Ctrl on the floor", {.ctrl = true}, true},
        {"Shift on the floor", {.shift = true}, true},
        {"plain click on the floor with no inner type chosen", {}, false},
    };
    for (const auto& c : cases) {
        m.selection.selected_inner_type = c.type_chosen ? a : nullptr;
        view.calls.clear();
        controller.Deselect();
        Click(At(900, 600), c.state);
        EXPECT_EQ(view.Beeps(), 1) << c.what;
        EXPECT_EQ(view.Hints(), 0) << c.what;
        EXPECT_EQ(controller.Selected(), nullptr) << c.what;
        EXPECT_EQ(Blocks(), (std::vector<std::string>{"A 0,0,0 1x1x1"})) << c.what;
    }
}

TEST_F(LayerController, AClickOnTheFloorPlacesTheChosenBoxCentredOnIt) {
    m.selection.selected_inner_type = b;
    m.selection.selected_orientation = 1;
    Click(At(600, 400));
    ASSERT_EQ(List().size(), 1u);
    // Centred on the click within the truncations of the pixel both ways (a pixel is 1.6 mm).
    const CBoxBlock& made = *List().front();
    EXPECT_EQ(made.inner_type, b);
    EXPECT_NEAR((made.x0 + made.x1) / 200.0, 600, 3.2);
    EXPECT_NEAR((made.y0 + made.y1) / 200.0, 400, 3.2);
    EXPECT_EQ(made.x1 - made.x0, 40000);
    EXPECT_EQ(controller.Selected(), &made);
    EXPECT_EQ(view.Hints(), 1);

    // A click on empty floor with a selection drops it and makes nothing.
    Click(At(1100, 50));
    EXPECT_EQ(controller.Selected(), nullptr);
    EXPECT_EQ(List().size(), 1u);

    // Outside the usable area nothing is made, and nobody is told.
    m.space.usable_x_from = 30000;
    view.calls.clear();
    Click(At(100, 400));
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(view.calls, (std::vector<std::string>{}));
}

TEST_F(LayerController, ABandFromABoxGathersTheBoxesItMeets) {
    Put(a, 0, 0, 0);
    Put(a, 400, 0, 0);
    Put(a, 800, 0, 0);
    Put(b, 0, 300, 0);
    const XYPoint from = At(100, 100);
    Press(from, {.shift = true});
    EXPECT_TRUE(controller.BandActive());
    EXPECT_EQ(controller.Band(), (PixelRect{from.x, from.y, from.x + 5, from.y + 5}));
    EXPECT_EQ(view.cursor, ViewCursor::Cross);
    const XYPoint to = At(1000, 500);
    Move(to, {.shift = true});
    EXPECT_EQ(controller.Band(), (PixelRect{from.x, to.y, to.x, from.y})) << "corners in order";
    Release(to, {.shift = true});
    ASSERT_NE(controller.Selected(), nullptr);
    EXPECT_EQ(Describe(*controller.Selected()), "A 0,0,0 3x1x1");
    EXPECT_FALSE(controller.BandActive());
    EXPECT_EQ(view.Hints(), 1);
    EXPECT_EQ(view.combo, 1);
}

// --- Moves -----------------------------------------------------------------------------------------------------------
TEST_F(LayerController, AMovePutsThePointerOnTheBlockAndStartsTheNextDeltaWhereThePointerIs) {
    for (const bool warp_moves : {true, false}) {
        SCOPED_TRACE(warp_moves ? "the pointer follows" : "the display refuses the warp");
        view.calls.clear();
        List().clear();
        controller.Deselect();
        CBoxBlock* box = Put(a, 0, 0, 0);
        view.warp_moves = warp_moves;
        view.warps.clear();
        const XYPoint p = Centre(*box);
        Press(p);
        Move({p.x + 100, p.y});  // 160 mm
        EXPECT_EQ(Describe(*box), "A 160,0,0 1x1x1");
        ASSERT_EQ(view.warps.size(), 1u);
        EXPECT_EQ(view.warps[0], Centre(*box));
        EXPECT_EQ(controller.Last(), (warp_moves ? Centre(*box) : XYPoint{p.x + 100, p.y}));
        Release({p.x + 100, p.y});
        EXPECT_EQ(view.Hints(), 1);
    }
}

TEST_F(LayerController, MovesWhileThePointerIsPutAreIgnored) {
    CBoxBlock* box = Put(a, 0, 0, 0);
    const XYPoint p = Centre(*box);
    // The display reports the warp as a move of its own, while the warp is being made.
    view.on_warp = [this](int, int) {
        EXPECT_TRUE(controller.Warping());
        Move({700, 20});
    };
    Press(p);
    Move({p.x + 50, p.y});
    EXPECT_EQ(Describe(*box), "A 80,0,0 1x1x1");
    EXPECT_FALSE(controller.Warping());
}

TEST_F(LayerController, TheRightButtonMovesFreelyUnlessTheBlockSitsInAnother) {
    CBoxBlock* box = Put(a, 0, 0, 0);
    const XYPoint p = Centre(*box);
    Press(p);
    Move({p.x + 10, p.y}, {.right = true});
    EXPECT_TRUE(controller.FreeMove());
    EXPECT_EQ(view.cursor, ViewCursor::FreeMove);
    EXPECT_EQ(view.Beeps(), 0);
    Release({p.x + 10, p.y}, {.right = true});

    // A block that reaches into another one above its floor moves only by pushing, with a beep.
    Put(b, 300, 0, 100);
    Press(Centre(*controller.Selected()));
    Move({Centre(*controller.Selected()).x + 10, p.y}, {.right = true});
    EXPECT_FALSE(controller.FreeMove());
    EXPECT_EQ(view.Beeps(), 1);
}

// --- Resizing --------------------------------------------------------------------------------------------------------
TEST_F(LayerController, ResizeHandlesAreFoundAsThePointerPassesTheSelectedBlock) {
    CBoxBlock* box = Put(a, 0, 0, 0);
    Click(Centre(*box));
    const PixelRect r = controller.ScreenRect(*box);
    const int mid_y = (r.top + r.bottom) / 2;
    Move({r.right, mid_y});
    EXPECT_EQ(controller.Handle(), kHandleNone);
    Move({r.right - 4, mid_y});
    EXPECT_EQ(controller.Handle(), kHandleRight);
    EXPECT_EQ(view.cursor, ViewCursor::SizeWE);
    Move({r.left + 1, r.top + 1});
    EXPECT_EQ(controller.Handle(), kHandleTopLeft);
    EXPECT_EQ(view.cursor, ViewCursor::SizeNWSE);
    Move({r.left - 3, mid_y});
    EXPECT_EQ(controller.Handle(), kHandleNone) << "outside the block";
    EXPECT_EQ(view.cursor, ViewCursor::Arrow);
}

TEST_F(LayerController, ASelectionTakenAwayByADocumentCommandIsDropped) {
    CBoxBlock* box = Put(a, 0, 0, 0);
    Click(Centre(*box));
    ASSERT_EQ(controller.Selected(), box);
    const XYPoint where = Centre(*box);
    List().clear();  // the block is gone, and no update dropped the selection
    view.calls.clear();
    controller.OnKeyDown(EditKey::PageUp);
    controller.OnSysKeyDown(EditKey::Right);
    controller.OnRightButtonUp();
    Move(where);
    EXPECT_EQ(controller.Selected(), nullptr);
    EXPECT_FALSE(controller.RestOnRelease());
    EXPECT_EQ(view.calls, (std::vector<std::string>{}));
}

TEST_F(LayerController, AResizeEndsInWholeBoxesWithCtrlAndAsTheFormerBlockWithout) {
    // Each row drags one handle of a single box at (400, 300) mm by pixels (1.6 mm each; screen y runs down) and
    // releases.
    const struct {
        const char* what;
        int handle;
        int dx, dy;
        bool ctrl;
        const char* after;
    } cases[] = {
        {"right edge, Ctrl, 1.04 boxes more", kHandleRight, 260, 0, true, "A 400,300,0 2x1x1"},
        {"right edge, Ctrl, less than a box", kHandleRight, 200, 0, true, "A 400,300,0 1x1x1"},
        {"left edge, Ctrl: anchored at the right", kHandleLeft, -260, 0, true, "A 0,300,0 2x1x1"},
        {"bottom edge, Ctrl: anchored at the top", kHandleBottom, 0, 200, true, "A 400,0,0 1x2x1"},
        {"bottom-left corner, Ctrl", kHandleBottomLeft, -260, 200, true, "A 0,0,0 2x2x1"},
        {"top-right corner, Ctrl, up to the far edge", kHandleTopRight, 260, -200, true, "A 400,300,0 2x1x1"},
        {"left edge without Ctrl: the box stands where the edge went", kHandleLeft, -50, 0, false, "A 320,300,0 1x1x1"},
        {"right edge without Ctrl: the box keeps its place", kHandleRight, 100, 0, false, "A 400,300,0 1x1x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List().clear();
        controller.Deselect();
        view.calls.clear();
        CBoxBlock* box = Put(a, 400, 300, 0);
        Click(Centre(*box));
        const PixelRect r = controller.ScreenRect(*box);
        const bool low_x = c.handle == kHandleLeft || c.handle == kHandleTopLeft || c.handle == kHandleBottomLeft;
        const bool high_x = c.handle == kHandleRight || c.handle == kHandleTopRight || c.handle == kHandleBottomRight;
        const bool top = c.handle == kHandleTop || c.handle == kHandleTopLeft || c.handle == kHandleTopRight;
        const bool bottom =
            c.handle == kHandleBottom || c.handle == kHandleBottomLeft || c.handle == kHandleBottomRight;
        const XYPoint grip{low_x    ? r.left + 2
                           : high_x ? r.right - 2
                                    : (r.left + r.right) / 2,
                           top      ? r.top + 2
                           : bottom ? r.bottom - 2
                                    : (r.top + r.bottom) / 2};
        Move(grip);
        ASSERT_EQ(controller.Handle(), c.handle);
        Press(grip, {.ctrl = c.ctrl});
        Move({grip.x + c.dx, grip.y + c.dy}, {.ctrl = c.ctrl});
        Release({grip.x + c.dx, grip.y + c.dy}, {.ctrl = c.ctrl});
        EXPECT_EQ(Blocks(), (std::vector<std::string>{c.after}));
        EXPECT_EQ(controller.Selected(), nullptr);
        EXPECT_EQ(controller.Handle(), kHandleNone);
        EXPECT_EQ(view.Hints(), 1);
    }
}

TEST_F(LayerController, AResizeWithoutCtrlSpreadsTheBoxesOverTheDraggedSpan) {
    Put(a, 0, 0, 0);
    Put(a, 400, 0, 0);
    // Gather the two boxes into one block by a band, then drag its right edge 200 mm further.
    Press(At(100, 100), {.shift = true});
    Move(At(500, 200), {.shift = true});
    Release(At(500, 200), {.shift = true});
    ASSERT_EQ(Blocks(), (std::vector<std::string>{"A 0,0,0 2x1x1"}));
    const PixelRect r = controller.ScreenRect(*controller.Selected());
    const XYPoint grip{r.right - 2, (r.top + r.bottom) / 2};
    Move(grip);
    ASSERT_EQ(controller.Handle(), kHandleRight);
    Press(grip);
    Move({grip.x + 125, grip.y});
    Release({grip.x + 125, grip.y});
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"A 0,0,0 1x1x1", "A 600,0,0 1x1x1"}));
}

TEST_F(LayerController, CtrlAtTheEndOfAResizeOfBoxesUnderOneUnitBeepsAndPutsTheBlockBack) {
    // A block two boxes long over one unit: its boxes have no length to count with.
    CBoxBlock* thin = Put(a, 400, 0, 0);
    Click(Centre(*thin));
    ASSERT_EQ(controller.Selected(), thin);
    thin->nx = 2;
    thin->x1 = thin->x0 + 1;
    const CBoxBlock before = *thin;
    const PixelRect r = controller.ScreenRect(*thin);
    const XYPoint grip{r.left, (r.top + r.bottom) / 2};
    Move(grip);
    ASSERT_EQ(controller.Handle(), kHandleLeft);
    view.calls.clear();
    Press(grip, {.ctrl = true});
    Move({grip.x - 40, grip.y}, {.ctrl = true});
    Release({grip.x - 40, grip.y}, {.ctrl = true});
    EXPECT_EQ(view.Beeps(), 1);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(Describe(*List().front()), Describe(before));
    EXPECT_EQ(List().front()->x1, before.x1);
}

// --- Rest on release -------------------------------------------------------------------------------------------------
TEST_F(LayerController, AfterARightClickEveryLeftReleaseLetsTheBlockSink) {
    CBoxBlock* box = Put(a, 0, 0, 2.5);
    Click(Centre(*box));
    EXPECT_EQ(box->z0, 250) << "no rest before the right click";
    controller.OnRightButtonUp();
    EXPECT_TRUE(controller.RestOnRelease());
    // Released with the right button held: it stays.
    Press(Centre(*box));
    Release(Centre(*box), {.right = true});
    EXPECT_EQ(box->z0, 250);
    view.calls.clear();
    Click(Centre(*box));
    EXPECT_EQ(box->z0, 0);
    EXPECT_EQ(view.Hints(), 1);

    // The flag stays for the next block as well.
    CBoxBlock* other = Put(b, 600, 0, 3);
    Click(Centre(*other));
    EXPECT_TRUE(controller.RestOnRelease());
    EXPECT_EQ(controller.Selected()->z0, 0);
}

// --- Keys ------------------------------------------------------------------------------------------------------------
TEST_F(LayerController, KeysGrowShrinkAndDeleteTheSelectedStack) {
    // The height limit is 1500 mm: seven boxes of 200 mm.
    const struct {
        const char* what;
        int nz;
        EditKey key;
        int choice;
        const char* after;  // "" when the block is gone
        int beeps, hints;
    } cases[] = {
        {"Page Up grows to the limit", 2, EditKey::PageUp, 0, "A 0,0,0 1x1x7", 0, 1},
        {"Page Up at the limit", 7, EditKey::PageUp, 0, "A 0,0,0 1x1x7", 1, 0},
        {"Page Down to one box", 5, EditKey::PageDown, 0, "A 0,0,0 1x1x1", 0, 1},
        {"Page Down of one box", 1, EditKey::PageDown, 0, "A 0,0,0 1x1x1", 1, 0},
        {"Up", 2, EditKey::Up, 0, "A 0,0,0 1x1x3", 0, 1},
        {"Up at the limit still updates", 7, EditKey::Up, 0, "A 0,0,0 1x1x7", 1, 1},
        {"Down", 3, EditKey::Down, 0, "A 0,0,0 1x1x2", 0, 1},
        {"Down of one box", 1, EditKey::Down, 0, "A 0,0,0 1x1x1", 1, 0},
        {"Delete two of four", 4, EditKey::Delete, 1, "A 0,0,0 1x1x2", 0, 1},
        {"Delete all four", 4, EditKey::Delete, 3, "", 0, 1},
        {"another key", 3, EditKey::Other, 0, "A 0,0,0 1x1x3", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List().clear();
        controller.Deselect();
        SelectStack(0, 0, c.nz);
        view.calls.clear();
        view.choice = c.choice;
        controller.OnKeyDown(c.key);
        EXPECT_EQ(Blocks(), (c.after[0] ? std::vector<std::string>{c.after} : std::vector<std::string>{}));
        if (!List().empty()) {
            EXPECT_EQ(List().front()->z1 - List().front()->z0, List().front()->nz * kBoxZ) << "height follows";
        }
        EXPECT_EQ(view.Beeps(), c.beeps);
        EXPECT_EQ(view.Hints(), c.hints);
    }
    // Without a selection the keys do nothing.
    controller.Deselect();
    view.calls.clear();
    controller.OnKeyDown(EditKey::PageUp);
    controller.OnSysKeyDown(EditKey::Left);
    EXPECT_EQ(view.calls, (std::vector<std::string>{}));
}

TEST_F(LayerController, ATurnTriesFiveAnchorsAndBeepsWhenAllCollide) {
    CBoxBlock* box = Put(a, 200, 200, 0);
    Click(Centre(*box));
    controller.OnKeyDown(EditKey::Right);
    EXPECT_EQ(Describe(*box), "A@2 250,150,0 1x1x1") << "about its centre";
    EXPECT_EQ(view.Hints(), 1);

    // In a corner with a wall of boxes above it and beside it no turn fits.
    List().clear();
    controller.Deselect();
    box = Put(a, 0, 0, 0);
    Put(b, 0, 300, 0, 3, 1, 1);
    Put(b, 400, 0, 0, 2, 1, 1);
    Press(Centre(*box));
    Release(Centre(*box));
    view.calls.clear();
    const std::string before = Describe(*controller.Selected());
    controller.OnKeyDown(EditKey::Left);
    EXPECT_EQ(Describe(*controller.Selected()), before);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"beep"}));
}

// --- Alt+arrows ------------------------------------------------------------------------------------------------------
TEST_F(LayerController, AltArrowsPushTheBlockToTheNextBlockOrTheEdge) {
    const struct {
        const char* what;
        EditKey key;
        double overhang_length;  // mm; the outer is 1200 mm long, the space follows
        std::vector<std::string> others;
        const char* after;
        int beeps;
    } cases[] = {
        {"right to the next block", EditKey::Right, 0, {"B 900,100,0"}, "A 500,100,0 1x1x1", 0},
        {"right past a block of another level", EditKey::Right, 0, {"B 900,100,200"}, "A 800,100,0 1x1x1", 0},
        {"right past a block beside the way", EditKey::Right, 0, {"B 900,400,0"}, "A 800,100,0 1x1x1", 0},
        {"left to the space's edge", EditKey::Left, 0, {}, "A 0,100,0 1x1x1", 0},
        {"up to the space's edge", EditKey::Up, 0, {}, "A 100,500,0 1x1x1", 0},
        {"down to the next block", EditKey::Down, 0, {"B 100,-200,0"}, "A 100,100,0 1x1x1", 0},
        {"ending in a block of another level", EditKey::Right, 0, {"B 900,100,100"}, "A 100,100,0 1x1x1", 1},
        {"right to the outer's edge", EditKey::Right, 100, {}, "A 900,100,0 1x1x1", 0},
        {"left to the outer's edge", EditKey::Left, 50, {}, "A 50,100,0 1x1x1", 0},
        {"right, kept inside", EditKey::Right, -100, {}, "A 700,100,0 1x1x1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List().clear();
        controller.Deselect();
        m.header.overhang_length = int32_t(c.overhang_length * 100);
        m.header.outer_length = 120000;
        m.space.space_length = 120000 + 2 * std::max(m.header.overhang_length, 0);
        m.space.usable_x_from = c.overhang_length < 0 ? -m.header.overhang_length : 0;
        m.space.usable_x_to = m.space.space_length - m.space.usable_x_from;
        CBoxBlock* box = Put(a, 100, 100, 0);
        for (const std::string& other : c.others) {
            double x, y, z;
            ASSERT_EQ(std::sscanf(other.c_str(), "B %lf,%lf,%lf", &x, &y, &z), 3);
            Put(b, x, y, z);
        }
        Press(Centre(*box));
        Release(Centre(*box));
        ASSERT_EQ(controller.Selected(), box);
        view.calls.clear();
        controller.OnSysKeyDown(c.key);
        EXPECT_EQ(Describe(*box), c.after);
        EXPECT_EQ(view.Beeps(), c.beeps);
        EXPECT_EQ(view.Hints(), 1 - c.beeps);
    }
}

TEST_F(LayerController, AltArrowsTakeTheStackChoiceAndRefuseWithoutRoom) {
    // The top box of three goes; the two below stay, appended as a block of their own.
    SelectStack(0, 0, 3);
    view.choice = 0;
    controller.OnSysKeyDown(EditKey::Right);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"A 800,0,400 1x1x1", "A 0,0,0 1x1x2"}));

    // Against the right edge there is nothing ahead: a beep, and the block stays.
    view.calls.clear();
    controller.OnSysKeyDown(EditKey::Right);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"beep"}));
    controller.OnSysKeyDown(EditKey::PageUp);  // not an arrow
    EXPECT_EQ(view.calls, (std::vector<std::string>{"beep"}));
}

// --- Clear all, status, combo --------------------------------------------------------------------------------------
TEST_F(LayerController, ClearAllEmptiesTheLayerAndDropsTheSelection) {
    Put(a, 0, 0, 0, 2, 1, 3);
    Put(b, 0, 300, 0);
    m.layers[0]->blocks.push_back(Block(a, 1, 0, 0, 0));
    Click(At(100, 100));
    ASSERT_NE(controller.Selected(), nullptr);
    view.calls.clear();
    controller.OnClearAllBoxes();
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(controller.Selected(), nullptr);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"combo 1", "hint 6"}));
    EXPECT_EQ(m.layers[0]->blocks.size(), 1u) << "only the current layer";
}

TEST_F(LayerController, ThePointerStatusChangesOnlyWithTheBlockOrTheHeightUnderIt) {
    m.layers[1]->base = 14400;
    CBoxBlock* stack = Put(a, 0, 0, 0, 1, 1, 2);
    Put(a, 400, 0, 0, 1, 1, 2);
    a->name = "CASE";
    const std::string height = DictText(2001) + " ";
    const std::string of_a = "CASE, " + DictText(2349) + " 4, " + height;
    const struct {
        double x, y;
        const char* shown;  // nullptr: nothing new
    } steps[] = {
        {100, 100, "  544"},   // on the stack: base 144 + 400
        {200, 150, nullptr},   // the same stack
        {500, 100, "  544"},   // the next stack, as high
        {900, 600, "  144"},   // the floor of the layer
        {1000, 700, nullptr},  // still the floor
    };
    for (const auto& s : steps) {
        view.statuses.clear();
        controller.ShowPointerStatus(At(s.x, s.y).x, At(s.x, s.y).y);
        if (s.shown == nullptr) {
            EXPECT_TRUE(view.statuses.empty()) << s.x;
        } else {
            ASSERT_EQ(view.statuses.size(), 1u) << s.x;
            const bool on_block = std::string(s.shown) == "  544";
            EXPECT_EQ(view.statuses[0], (on_block ? of_a : height) + s.shown) << s.x;
        }
    }
    // Off the load: height 0; in English units inches with two decimals.
    view.statuses.clear();
    controller.ShowPointerStatus(10, 10);
    EXPECT_EQ(view.statuses, (std::vector<std::string>{height + "    0"}));
    m.header.english = true;
    view.statuses.clear();
    controller.ShowPointerStatus(At(100, 100).x, At(100, 100).y);
    EXPECT_EQ(view.statuses, (std::vector<std::string>{of_a + "21.42"}));
    (void)stack;
}

TEST_F(LayerController, TheStackComboFollowsTheSelection) {
    m.header.height_limit = 100000;  // five boxes
    CBoxBlock* box = Put(a, 0, 0, 0);
    Click(Centre(*box));
    EXPECT_EQ(view.combo, 1);
    controller.OnKeyDown(EditKey::PageUp);
    EXPECT_EQ(view.combo, 5);
    EXPECT_EQ(view.choice, 4);
    controller.Deselect();
    EXPECT_EQ(view.combo, 1);
    EXPECT_EQ(controller.Selected(), nullptr);
}

}  // namespace
}  // namespace dovo::editor::test
