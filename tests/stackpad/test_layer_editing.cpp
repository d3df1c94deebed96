// Editing a sample in the layer view as the mouse and the keys drive it (through the view's own controller): a drag
// moves a column of drums, Ctrl+click stacks a copy on a case, Alt+arrow pushes a block of trays to the edge of its
// base. The save that follows writes the edited load, compared byte for byte with its expected file.
#include <gtest/gtest.h>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/layer_controller.hpp"
#include "stackpad_fixture.hpp"

namespace dovo::editor::test {
namespace {

enum class Gesture { Drag, CtrlClick, AltUp };

struct Editing {
    const char* name;  // the sample
    Gesture gesture;   // on the box whose centre lies at (x, y) mm of the plan
    double x, y;
    double drag_y;         // a drag's distance along y (mm)
    int save;              // the command that saves
    const char* written;   // the file it writes
    const char* expected;  // the expected file
    int boxes;             // boxes read back
    char edge_axis;        // 'x' or 'y': a block of the layer then reaches this far (mm); 0: no such check
    double edge;
    const char* moved;  // the inner type of the block the gesture took: the one the person sees at the point
};

const Editing kEditings[] = {
    // The upper drum of a column in the back row is dragged towards the back; it stops at the pallet's edge, 50 mm
    // on (the drums stand as two tiers of 4 x 3; the click takes the drum on top).
    {"DRUMS.L03", Gesture::Drag, 450, 800, 100, cmd::kSaveAndUpdate, "DRUMS.L03", "DRUMS.L03.drag", 24, 'y', 1000,
     "RESIN DRUM"},
    // A case of the top layer gets a copy on top of it.
    {"CASES.L01", Gesture::CtrlClick, 300, 240, 0, cmd::kSaveAndUpdate, "CASES.L01", "CASES.L01.stack", 301, 0, 0,
     "MUESLI 750G"},
    // The bottles on the middle column of the back row go to the back edge of their base, 100 mm on.
    {"TRAYS.L04", Gesture::AltUp, 600, 550, 0, cmd::kSaveAsNewLoad, "NEW_TRAYS.L04", "NEW_TRAYS.L04.push", 30, 'y', 800,
     "WATER 1L"},
};

void PrintTo(const Editing& e, std::ostream* out) { *out << e.name; }

class LayerEditingTest : public StackpadTest, public ::testing::WithParamInterface<Editing> {};

TEST_P(LayerEditingTest, AGestureInTheLayerViewIsSavedAsMade) {
    const Editing& e = GetParam();
    const std::string original = Bytes(e.name);
    ASSERT_TRUE(Start(e.name));
    CLayerView& view = LayerView();
    view.resize(700, 500);
    QCoreApplication::processEvents();
    LayerViewController& controller = *view.Controller();
    CLoadModel& model = Doc().Model();
    model.Recompute(kPictureLayer, 0);
    const int32_t scale = model.header.iscale;
    const QPoint at = view.ModelToClient(int32_t(e.x * scale), int32_t(e.y * scale), 0);
    const int beeps = host_.BeepCount();
    switch (e.gesture) {
    case Gesture::Drag: {
        // Pixels for the distance: the plan's y runs up the screen.
        const QPoint to = view.ModelToClient(int32_t(e.x * scale), int32_t((e.y + e.drag_y) * scale), 0);
        controller.OnLeftButtonDown(at.x(), at.y(), {});
        controller.OnLeftButtonUp(at.x(), at.y(), {});  // selects the column under the pointer
        controller.OnLeftButtonDown(at.x(), at.y(), {});
        for (int step = 1; step <= 4; ++step) {
            controller.OnMouseMove(at.x(), at.y() + (to.y() - at.y()) * step / 4, {});
        }
        controller.OnLeftButtonUp(to.x(), to.y(), {});
        break;
    }
    case Gesture::CtrlClick:
        controller.OnLeftButtonDown(at.x(), at.y(), {});
        controller.OnLeftButtonUp(at.x(), at.y(), {});
        controller.OnLeftButtonDown(at.x(), at.y(), {.ctrl = true});
        controller.OnLeftButtonUp(at.x(), at.y(), {.ctrl = true});
        break;
    case Gesture::AltUp:
        controller.OnLeftButtonDown(at.x(), at.y(), {});
        controller.OnLeftButtonUp(at.x(), at.y(), {});
        controller.OnSysKeyDown(EditKey::Up);
        break;
    }
    EXPECT_EQ(host_.BeepCount(), beeps);  // nothing refused
    ASSERT_NE(controller.Selected(), nullptr);
    ASSERT_NE(controller.Selected()->inner_type, nullptr);
    EXPECT_EQ(controller.Selected()->inner_type->name, e.moved);
    if (e.edge_axis != 0) {
        model.Recompute(kPictureLayer, 0);
        bool reached = false;
        for (const auto& block : model.GetCurrentLayer()->blocks) {
            reached = reached || (e.edge_axis == 'x' ? block->x1 : block->y1) == int32_t(e.edge * scale);
        }
        EXPECT_TRUE(reached) << e.name;
    }
    EXPECT_TRUE(Doc().IsModified());
    const std::size_t messages = Messages().size();
    EXPECT_TRUE(Run(e.save));
    EXPECT_EQ(Messages().size(), messages) << Messages().back();  // no violation to ask about
    EXPECT_TRUE(Ended());
    const std::string written = Bytes(e.written);
    EXPECT_FALSE(written == original);
    ExpectMatchesFile(written, e.expected);
    const std::unique_ptr<CLoadModel> back =
        ReadLoadFile(Loads() + e.written, LoadReadSettings::FromProfile(ProfileFile())).model;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->CountLoadBoxes(), e.boxes);
}

INSTANTIATE_TEST_SUITE_P(Samples, LayerEditingTest, ::testing::ValuesIn(kEditings),
                         [](const ::testing::TestParamInfo<Editing>& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace dovo::editor::test
