#pragma once
// The shared module's routines on forms and controls. Forms are laid out in pixels of the 640 x 480 design with
// fixed geometry (no Qt layouts) and scaled to the screen layout (Shared().layout) when they load; the screen
// comes through the dovo::ui screen hook.
class QStatusBar;
class QWidget;

namespace dovo::shared {

// Scales every control of the form: a combo box is moved and made wider (its height is its font's); any other
// control is moved and resized. Then each control's font size is multiplied by (fx + fy) / 2, set on the control
// itself so that a control inside a frame is scaled once. Last, in the normal window state only, the form's size.
// A control whose new geometry or font cannot be set keeps what it had; the others are still scaled.
void ScaleFormControls(float factor_x, float factor_y, QWidget& form);
// The first five panels of the status bar take the layout's factor x on their widths, its font the factor y, and
// the bar comes to the front.
void ScaleStatusBar(QStatusBar& status_bar);

// In the normal window state only: the form in the middle of the screen (halves rounded), at 0 on an axis where it
// is larger than the screen.
void CenterFormOnScreen(QWidget& form);
// The same within the parent form's inner area.
void CenterFormInForm(QWidget& parent, QWidget& form);
// As CenterFormOnScreen, with halves by integer division.
void CenterWindowOnScreen(QWidget& window);

// The form's title bar loses its close and minimise buttons; the full trim takes the maximise button as well.
void TrimSystemMenu(QWidget& form);
void TrimSystemMenuFull(QWidget& form);

// One running instance per program title (Shared().program.title) and user. When an earlier instance runs, it is
// asked to bring its window to the front and this instance ends (status 0, through the end hook); otherwise this
// instance answers such requests from then on. Needs the Qt application object; without one it does nothing.
void ActivatePrevInstance();
// Stops answering requests of later instances (the program's end; tests).
void StopInstanceListener();

// A text control (line edit, text edit, plain text edit, editable combo box): nothing selected and the cursor at
// the start; or its whole text selected. Any other control is left alone.
void ClearTextSelection(QWidget& control);
void SelectAllText(QWidget& control);

}  // namespace dovo::shared
