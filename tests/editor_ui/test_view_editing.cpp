// The views' controls and the layer view's editing through Qt's events: where the controls stand, the commands they
// send, the selection drawn over the layer picture on every paint, keys, Clear all from either view, the pointer's
// status text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/layer_controller.hpp"
#include "dovo/editor_ui/view_controls.hpp"
#include "editor_ui_support.hpp"

namespace dovo::editor::test {
namespace {

class ViewEditingTest : public EditorTest {
protected:
    // The layer view sized and drawn, on a load of the type.
    CLayerView& LayerViewOn(int load_type) {
        StartOn(load_type);
        CLayerView& view = LayerView();
        view.resize(500, 400);
        QCoreApplication::processEvents();
        return view;
    }
    static void Mouse(CKvView& view, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(p), QPointF(view.mapToGlobal(p)), button, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    static void Click(CKvView& view, QPoint p) {
        Mouse(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    static void Key(CKvView& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    // The client pixel in the middle of a block's top.
    static QPoint Middle(const CLayerView& view, const CBoxBlock& b) {
        return view.ModelToClient((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, b.z1);
    }
    // The view's own controls of a kind (our button class has no meta-object of its own, so the kind is told by
    // the C++ type).
    template <typename T>
    static std::vector<T*> Children(const CKvView& view) {
        std::vector<T*> found;
        for (QWidget* w : view.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto* t = dynamic_cast<T*>(w)) found.push_back(t);
        }
        return found;
    }
    static QAbstractButton* ButtonOf(const CKvView& view, int id) {
        for (BitmapButton* b : Children<BitmapButton>(view)) {
            if (b->Id() == id) return b;
        }
        for (QPushButton* b : Children<QPushButton>(view)) {
            if (b->geometry() == view.GetButtonRect(id)) return b;
        }
        return nullptr;
    }
};

TEST(ViewControlsTest, ButtonsStandInOneColumnOrTwoForAVehicleLoad) {
    const struct {
        int id, load_type;
        PixelRect rect;
    } cases[] = {
        {2000, 1, {2, 2, 42, 29}},    {2003, 1, {2, 83, 42, 110}},   {2007, 1, {2, 191, 42, 218}},
        {2008, 2, {2, 218, 42, 245}}, {2011, 3, {2, 299, 42, 326}},  {2016, 1, {2, 218, 42, 245}},
        {2012, 1, {2, 2, 42, 29}},    {2013, 2, {2, 29, 41, 164}},   {2014, 1, {2, 56, 22, 83}},
        {2015, 2, {22, 56, 42, 83}},  {2000, 4, {2, 2, 40, 29}},     {2003, 4, {2, 83, 40, 110}},
        {2004, 4, {40, 2, 78, 29}},   {2007, 4, {40, 83, 78, 110}},  {2008, 4, {2, 110, 40, 137}},
        {2009, 4, {2, 137, 40, 164}}, {2010, 4, {40, 110, 78, 137}}, {2011, 4, {40, 137, 78, 164}},
        {2012, 4, {2, 2, 40, 29}},    {2013, 4, {2, 29, 39, 164}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetButtonRect(c.id, c.load_type), c.rect) << c.id << " type " << c.load_type;
    }
}

TEST_F(ViewEditingTest, EachViewHoldsItsControlsAtTheirPlaces) {
    for (const int type : {1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        StartOn(type);
        const CKvView& layer = ViewOf(ViewRole::Layer);
        const CKvView& three_d = ViewOf(ViewRole::ThreeD);
        std::vector<int> layer_buttons;
        for (BitmapButton* b : Children<BitmapButton>(layer)) {
            layer_buttons.push_back(b->Id());
            EXPECT_EQ(b->geometry(), layer.GetButtonRect(b->Id()));
            EXPECT_TRUE(b->isVisibleTo(const_cast<CKvView*>(&layer)));
        }
        EXPECT_EQ(layer_buttons, (type <= 2 ? std::vector<int>{2012, 2014, 2015} : std::vector<int>{2012}));
        ASSERT_NE(layer.GetStackCombo(), nullptr);
        EXPECT_EQ(layer.GetStackCombo()->pos(), layer.GetButtonRect(2013).topLeft());
        EXPECT_EQ(layer.GetStackCombo()->count(), 1);
        EXPECT_TRUE(Children<QPushButton>(layer).empty());

        EXPECT_EQ(three_d.GetStackCombo(), nullptr);
        const char* const captions[] = {"0°", "90°", "180°", "270°", "1", "2", "3", "4"};
        const std::vector<QPushButton*> pushes = Children<QPushButton>(three_d);
        ASSERT_EQ(pushes.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(pushes[std::size_t(i)]->text(), QString::fromUtf8(captions[i]));
            EXPECT_EQ(pushes[std::size_t(i)]->geometry(), three_d.GetButtonRect(2000 + i));
        }
        std::vector<int> switches;
        for (BitmapButton* b : Children<BitmapButton>(three_d)) switches.push_back(b->Id());
        EXPECT_EQ(switches, (std::vector<int>{2008, 2009, 2010, 2011}));
        app_.reset();
    }
}

TEST_F(ViewEditingTest, TheButtonsSendTheirCommandsToTheDocument) {
    CKvDoc& doc = StartOn(1);
    const CKvView& three_d = ViewOf(ViewRole::ThreeD);
    ButtonOf(three_d, 2004)->click();
    EXPECT_EQ(three_d.ParentFrame()->Title(), DictText(2158) + " (1)");
    ButtonOf(three_d, 2009)->click();
    EXPECT_TRUE(doc.Model().switches.captions);
    pictures_.calls.clear();
    ButtonOf(ViewOf(ViewRole::Layer), 2012)->click();
    EXPECT_EQ(pictures_.calls, (std::vector<std::string>{"release 3D", "build 3D"})) << "redraw";
}

// The keys edit the view: a control that took the focus gives it back when the pointer moves over the view.
TEST_F(ViewEditingTest, APointerOverTheViewTakesTheFocusBackFromItsControls) {
    StartOn(2);
    for (const ViewRole role : {ViewRole::Layer, ViewRole::ThreeD}) {
        CKvView& view = ViewOf(role);
        QAbstractButton* button = ButtonOf(view, role == ViewRole::Layer ? 2012 : 2000);
        button->setFocus();
        ASSERT_EQ(view.focusWidget(), button);
        Mouse(view, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.focusWidget(), &view);
    }
}

TEST_F(ViewEditingTest, ButtonPicturesShowUpAndDown) {
    for (const int id : {2008, 2009, 2010, 2011, 2012, 2014, 2015}) {
        const QImage up = ButtonBitmap(id, false, QSize(40, 27)).toImage();
        const QImage down = ButtonBitmap(id, true, QSize(40, 27)).toImage();
        EXPECT_NE(up, down) << id;
        // A raised face when up: white on the top row, dark on the bottom one.
        EXPECT_EQ(up.pixelColor(10, 0), QColor(Qt::white)) << id;
        EXPECT_EQ(up.pixelColor(10, 26), QColor(Qt::black)) << id;
        int drawn = 0;
        for (int y = 4; y < 23; ++y)
            for (int x = 4; x < 36; ++x) drawn += up.pixelColor(x, y) != QColor(192, 192, 192) ? 1 : 0;
        EXPECT_GT(drawn, 40) << id << ": a picture on the face";
    }
}

// The selected block's outline: inverted and dotted over the picture, drawn again on every paint.
TEST_F(ViewEditingTest, AClickDrawsTheSelectionOverThePictureOnEveryPaint) {
    CLayerView& view = LayerViewOn(2);
    CKvDoc& doc = *CKvDoc::Current();
    BlockList& list = doc.Model().GetCurrentLayer()->blocks;
    ASSERT_FALSE(list.empty());
    const CBoxBlock& first = *list.front();
    Click(view, view.ModelToClient(first.x0 + 1000, first.y0 + 1000, first.z1));
    const CBoxBlock* selected = view.Controller()->Selected();
    ASSERT_NE(selected, nullptr);
    const QPoint corner = view.ModelToClient(selected->x0, selected->y1, selected->z1);
    const QPoint far = view.ModelToClient(selected->x1, selected->y1, selected->z1);

    const QColor green = RecordingPictures::Colour(kPictureLayer);
    const QColor inverted(255 - green.red(), 255 - green.green(), 255 - green.blue());
    const auto dots_on_top_edge = [&] {
        const QImage image = view.Render().copy();
        int dots = 0;
        for (int x = corner.x() + 2; x < far.x() - 2; ++x) dots += image.pixelColor(x, corner.y()) == inverted;
        return dots;
    };
    const int length = far.x() - corner.x() - 4;
    EXPECT_GT(dots_on_top_edge(), length / 4);
    view.Invalidate();
    EXPECT_GT(dots_on_top_edge(), length / 4) << "a second paint shows it still";

    // Clear all from the 3D view's menu empties the layer and takes the outline away.
    pictures_.calls.clear();
    EXPECT_TRUE(ViewOf(ViewRole::ThreeD).Commands().Execute(cmd::kClearAllBoxes));
    EXPECT_TRUE(doc.Model().GetCurrentLayer()->blocks.empty());
    EXPECT_EQ(view.Controller()->Selected(), nullptr);
    EXPECT_EQ(pictures_.calls, (std::vector<std::string>{"build layer", "build 3D"}));
    EXPECT_EQ(dots_on_top_edge(), 0);
}

TEST_F(ViewEditingTest, KeysAndAltArrowsEditTheSelectedBlock) {
    CLayerView& view = LayerViewOn(2);
    const CBoxBlock& first = *CKvDoc::Current()->Model().GetCurrentLayer()->blocks.front();
    Click(view, Middle(view, first));
    CBoxBlock* selected = view.Controller()->Selected();
    ASSERT_NE(selected, nullptr);
    Key(view, Qt::Key_Up);
    EXPECT_EQ(selected->nz, 2);
    EXPECT_EQ(view.GetStackCombo()->count(), 2);
    EXPECT_EQ(view.GetStackCombo()->currentIndex(), 1);
    const int32_t y0 = selected->y0;
    Key(view, Qt::Key_Up, Qt::AltModifier);
    EXPECT_GT(selected->y0, y0) << "pushed up to the far edge";
    EXPECT_EQ(selected->nz, 2) << "the whole stack chosen";
    Key(view, Qt::Key_Delete);
    EXPECT_EQ(view.Controller()->Selected(), nullptr);
    EXPECT_EQ(view.GetStackCombo()->count(), 1);
}

TEST_F(ViewEditingTest, ThePointerShowsTheHeightInTheStatusBar) {
    CLayerView& view = LayerViewOn(1);
    const CBoxBlock& first = *CKvDoc::Current()->Model().GetCurrentLayer()->blocks.front();
    Mouse(view, QEvent::MouseMove, Middle(view, first), Qt::NoButton, Qt::NoButton);
    const std::string shown = app_->MainFrame()->MessageText();
    EXPECT_NE(shown.find(DictText(2001)), std::string::npos) << shown;
    EXPECT_NE(shown.find(DictText(2349)), std::string::npos) << shown;
}

// An edit under a pointer that stays where it is shows its result at once: a Ctrl+click stacks a copy, and the status
// bar counts it and gives the new height without waiting for the next move.
TEST_F(ViewEditingTest, ThePointerStatusFollowsAnEditWithoutAMove) {
    CLayerView& view = LayerViewOn(1);
    const CLoadModel& model = CKvDoc::Current()->Model();
    const QPoint p = Middle(view, *model.layers[1]->blocks.front());
    Mouse(view, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    const std::string count = DictText(2349) + " ";
    EXPECT_NE(app_->MainFrame()->MessageText().find(count + "2,"), std::string::npos)
        << app_->MainFrame()->MessageText();
    Click(view, p);
    Mouse(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    Mouse(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    ASSERT_EQ(model.CountLoadBoxes(), 3);
    const CBoxBlock* copy = view.Controller()->Selected();
    ASSERT_NE(copy, nullptr);
    const std::string shown = app_->MainFrame()->MessageText();
    EXPECT_NE(shown.find(count + "3,"), std::string::npos) << shown;
    EXPECT_EQ(shown, PointerStatusText(model, copy, model.layers[1]->base + copy->z1));
}

}  // namespace
}  // namespace dovo::editor::test
