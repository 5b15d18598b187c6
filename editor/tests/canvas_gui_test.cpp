// The drawing window and the tool column as real windows under the offscreen platform: scrolling,
// button looks and states, and the mouse routed by the active tool.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "editor/bmpman.h"
#include "editor/buttonmod.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/editops.h"
#include "editor/gui/editorwindows.h"
#include "editor/paintwnd.h"
#include "editor/pictures.h"
#include "editor/render.h"
#include "editor/tests/canvas_support.h"
#include "editor/tests/editor_windows.h"
#include "platform/gui/window.h"
#include "platform/picture.h"

using namespace platform;
using canvas::AddBlock;
using canvas::Count;
using canvas::L;

namespace {
// A fake clock that moves on by 50 ms at every reading and remembers what the delete button
// showed while the editor waited.
uint64_t g_now = 0;
// Counts the clock readings, from which the delete test tells that the wait really ran through its
// time.
int g_readings = 0;
// Stays null until the first reading after the test cleared it. A non-null image stops further
// grabs, so it keeps the look at the start of the wait.
QImage g_deleteLookDuringWait;
// Null except in the delete test. While it is null, FakeClock just counts and advances.
QWidget* g_deleteButton = nullptr;
// The grab happens inside the clock because the editor reads it while it waits, when the test
// itself has no control. Time advances before it is returned: with g_now at 1000 the first reading
// gives 1050.
uint64_t FakeClock() {
  ++g_readings;
  if (g_deleteButton && g_deleteLookDuringWait.isNull()) g_deleteLookDuringWait = g_deleteButton->grab().toImage();
  return g_now += 50;
}

// Raised by the delete hook that SetUp installs. It stands in for the real deletion, so no record
// is touched by a click on that button.
int g_deletions = 0;

class Windows : public editortest::EditorWindowsTest {
 protected:
  // A fatal failure in the base SetUp returns from that function alone, so it is asked for here
  // before anything uses the windows.
  void SetUp() override {
    EditorWindowsTest::SetUp();
    if (HasFatalFailure()) return;
    ButtonHooks buttons;
    buttons.actions[BUTTON_DELETE] = [] { ++g_deletions; };
    SetButtonHooks(buttons);
    g_deletions = 0;
    QApplication::processEvents();
  }
  // The clock and the button pointer are reset before the base class tears down, so no late
  // reading can grab a button that is gone.
  void TearDown() override {
    platform::SetTickSource(nullptr);
    g_deleteButton = nullptr;
    SetButtonHooks(ButtonHooks{});
    EditorWindowsTest::TearDown();
  }
  QWidget* client() { return WidgetOf(paint)->findChildren<QWidget*>().value(0); }
  // Takes the first direct child that is no scroll bar, or null. Mouse events sent to it carry
  // client coordinates, without the scroll origin.
  QWidget* clientArea() {
    for (QWidget* c : WidgetOf(paint)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (!qobject_cast<QScrollBar*>(c)) return c;
    return nullptr;
  }
  QScrollBar* bar(Qt::Orientation o) {
    for (QScrollBar* b : WidgetOf(paint)->findChildren<QScrollBar*>())
      if (b->orientation() == o) return b;
    return nullptr;
  }
  // The cast is unchecked: the slot must hold a window whose widget is a push button.
  QPushButton* button(int slot) { return static_cast<QPushButton*>(WidgetOf(ButtonMod().buttonWindows[slot])); }
  // Both this and picture() convert to RGB32, because images of different formats do not compare
  // equal even when they show the same colours.
  QImage look(int slot) { return button(slot)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The tests use which = 0 for the idle look, 1 for the active or pressed one and 2 for the
  // disabled one. The image is taken out before the picture is destroyed.
  QImage picture(int slot, int which) {
    Picture* p = LoadPicture(ButtonPictureName(slot, which));
    QImage img = p->image().convertToFormat(QImage::Format_RGB32);
    DestroyPicture(p);
    return img;
  }
  QImage backing() { return *BackingImage(paint); }
  // Pending invalid areas are painted first, so the pixel is current. The mask drops the alpha
  // byte, which lets callers compare with plain 0xRRGGBB values. A caller that has scrolled must
  // subtract the origin itself.
  uint32_t at(int clientX, int clientY) {
    UpdateWindow(paint);
    return BackingImage(paint)->pixel(clientX, clientY) & 0xFFFFFF;
  }
};

}  // namespace

// The largest origin is the surface size less the client size, so the last column and row can just
// be reached.
TEST_F(Windows, ScrollingByLinePageAndThumbIsClamped) {
  int cw, ch;
  GetClientSize(paint, cw, ch);
  QScrollBar* h = bar(Qt::Horizontal);
  QScrollBar* v = bar(Qt::Vertical);
  ASSERT_TRUE(h && v);
  EXPECT_EQ(h->maximum(), 2398 - cw);
  EXPECT_EQ(v->maximum(), 1606 - ch);
  // The rows build on each other: each starts at the origin the row before it left, so their order
  // matters. The clamped values also depend on the window size: 1500 plus a page reaches 2398 - cw
  // only if cw is at least 449, and 22 less a page ends at 0 once ch is 22 or more.
  struct Step {
    QScrollBar* bar;
    QAbstractSlider::SliderAction action;
    int thumb;  // for a released thumb
    int originX, originY;
  } steps[] = {
      {v, QAbstractSlider::SliderSingleStepAdd, -1, 0, 11},
      {v, QAbstractSlider::SliderSingleStepAdd, -1, 0, 22},
      {v, QAbstractSlider::SliderPageStepAdd, -1, 0, 22 + ch},
      {v, QAbstractSlider::SliderPageStepSub, -1, 0, 22},
      {v, QAbstractSlider::SliderPageStepSub, -1, 0, 0},
      {h, QAbstractSlider::SliderNoAction, 1500, 1500, 0},
      {h, QAbstractSlider::SliderPageStepAdd, -1, 2398 - cw, 0},
      {h, QAbstractSlider::SliderPageStepAdd, -1, 2398 - cw, 0},
      {h, QAbstractSlider::SliderSingleStepSub, -1, 2398 - cw - 11, 0},
  };
  // A row with a thumb value plays a drag of the slider, the others an arrow or page click. The
  // origin may change only when the slider is let go; the check for 0 works because the one thumb
  // row comes while originX is still 0.
  for (const Step& s : steps) {
    if (s.thumb >= 0) {
      s.bar->setSliderDown(true);
      s.bar->setSliderPosition(s.thumb);
      EXPECT_EQ(PaintMod().originX, 0) << "thumb tracking does not scroll";
      s.bar->setSliderDown(false);
    } else {
      s.bar->triggerAction(s.action);
    }
    EXPECT_EQ(PaintMod().originX, s.originX);
    EXPECT_EQ(PaintMod().originY, s.originY);
    EXPECT_EQ(h->value(), s.originX);
    EXPECT_EQ(v->value(), s.originY);
  }
}

// One line step is 11 pixels, so the frame pixel at (137, 119) must turn up at (126, 108) after
// one step each way.
TEST_F(Windows, ScrollingMovesTheContentAndPaintsTheUncoveredStrip) {
  AddBlock("AND", 115, 115);
  InvalidateRect(paint, nullptr, true);
  EXPECT_EQ(at(117 + 20, 119), 0x000000u);  // the picture's frame row
  bar(Qt::Horizontal)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar(Qt::Vertical)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(at(117 + 20 - 11, 119 - 11), 0x000000u);
  // Scrolled far, the block is gone and the newly shown strip is painted white.
  bar(Qt::Horizontal)->triggerAction(QAbstractSlider::SliderPageStepAdd);
  UpdateWindow(paint);
  QImage img = backing();
  // Every seventh pixel is a sample of the whole client. The block and its right pin end at x =
  // 175 (115 + 43 + 17), left of the origin after the page step; the grid must be off for pure
  // white.
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7) ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
}

TEST_F(Windows, ButtonsShowTheirLooksAndModeButtonsSwitchTheTool) {
  EXPECT_EQ(look(BUTTON_OBJECTS), picture(BUTTON_OBJECTS, 1));
  EXPECT_EQ(look(BUTTON_AREA), picture(BUTTON_AREA, 0));
  // INIT_EDITMOD disabled delete, info, duplicate, parameterise and node value.
  EXPECT_FALSE(button(BUTTON_DELETE)->isEnabled());
  EXPECT_EQ(look(BUTTON_DELETE), picture(BUTTON_DELETE, 2));
  EXPECT_TRUE(button(BUTTON_TEXT)->isEnabled());

  // The events are processed after the click so that repaints and the return of the focus are done
  // before the looks are compared.
  QTest::mouseClick(button(BUTTON_AREA), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(ButtonMod().mode, TOOL_SELECT_AREA);
  EXPECT_EQ(look(BUTTON_AREA), picture(BUTTON_AREA, 1));
  EXPECT_EQ(look(BUTTON_OBJECTS), picture(BUTTON_OBJECTS, 0));
  EXPECT_NE(GetFocus(), ButtonMod().buttonWindows[BUTTON_AREA]);  // the focus went back

  QTest::mouseClick(button(BUTTON_LINES), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(ISTLINIENBUTTONAKTIV());
  EXPECT_EQ(look(BUTTON_AREA), picture(BUTTON_AREA, 0));

  // A disabled button takes no click.
  LINIEAKTIVIEREN(0);
  OBJEKTAKTIVIEREN(0);
  QTest::mouseClick(button(BUTTON_OBJECTS), Qt::LeftButton);
  // The line tool stays active although its own button was disabled as well: disabling a button
  // does not change the mode.
  EXPECT_TRUE(ISTLINIENBUTTONAKTIV());
  OBJEKTAKTIVIEREN(1);
  // Choosing the tool from code, without a click, must update the button's look too.
  OBJEKTBUTTONAKTIVIEREN();
  QApplication::processEvents();
  EXPECT_TRUE(ISTSELEKTBUTTONAKTIV());
  EXPECT_EQ(look(BUTTON_OBJECTS), picture(BUTTON_OBJECTS, 1));
}

TEST_F(Windows, ClickingTheActiveModeButtonStillEndsTheEdit) {
  AddBlock("AND", 115, 115);
  QTest::mouseClick(clientArea(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
  ASSERT_TRUE(ISTOBJEKTSELEKTIERT());
  QTest::mouseClick(button(BUTTON_OBJECTS), Qt::LeftButton);
  EXPECT_FALSE(ISTOBJEKTSELEKTIERT());
  // Count without a state takes in removed and added records alike, so 1 shows that ending the
  // edit left no second copy of the block.
  EXPECT_EQ(Count(L().hModelFirst), 1);
  // A second click on the same button, which may still hold the focus, acts again.
  QTest::mouseClick(clientArea(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
  ASSERT_TRUE(ISTOBJEKTSELEKTIERT());
  QTest::mouseClick(button(BUTTON_OBJECTS), Qt::LeftButton);
  EXPECT_FALSE(ISTOBJEKTSELEKTIERT());
}

TEST_F(Windows, DeleteButtonShowsItsPressedLookForThreeHundredMilliseconds) {
  // The delete button starts disabled and would take no click.
  MUELLAKTIVIEREN(1);
  QApplication::processEvents();
  g_now = 1000;
  g_readings = 0;
  g_deleteLookDuringWait = QImage();
  g_deleteButton = button(BUTTON_DELETE);
  platform::SetTickSource(FakeClock);
  // The click returns after the wait and the action, so the count can be checked without
  // processing events first.
  QTest::mouseClick(button(BUTTON_DELETE), Qt::LeftButton);
  platform::SetTickSource(nullptr);
  EXPECT_EQ(g_deletions, 1);
  // 300 ms in steps of 50: the start and six more readings before the action ran.
  EXPECT_GE(g_readings, 7);
  EXPECT_EQ(g_deleteLookDuringWait.convertToFormat(QImage::Format_RGB32), picture(BUTTON_DELETE, 1));
  QApplication::processEvents();
  EXPECT_NE(GetFocus(), ButtonMod().buttonWindows[BUTTON_DELETE]);
  EXPECT_EQ(look(BUTTON_DELETE), picture(BUTTON_DELETE, 0));
  // Clicking it again acts again.
  QTest::mouseClick(button(BUTTON_DELETE), Qt::LeftButton);
  EXPECT_EQ(g_deletions, 2);
}

TEST_F(Windows, MouseIsRoutedByTheActiveTool) {
  ModelStruct* a = AddBlock("AND", 115, 115, 0, 0);
  RecomputeLayoutFacts();
  QWidget* c = clientArea();
  // Select objects: press on the block, drag, release: the block moves by one grid step.
  QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
  EXPECT_TRUE(ISTOBJEKTSELEKTIERT());
  EXPECT_TRUE(MUELLAKTIVIEREN(ButtonMod().enabled[BUTTON_DELETE]));
  // The event is built by hand to carry the held left button in its buttons, as a drag does; the
  // button that caused a move is none.
  QMouseEvent move(QEvent::MouseMove, QPointF(129, 120), c->mapToGlobal(QPointF(129, 120)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c, &move);
  // The selection rectangle starts at 100, 15 left of the block at 115, and follows the mouse by
  // 129 - 120 = 9 without snapping.
  EXPECT_EQ(EditMod().selRect.left, 100 + 9);
  EXPECT_TRUE(EditMod().captured);
  QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(129, 120));
  EXPECT_FALSE(EditMod().captured);
  ModelStruct* moved = DataMod().selected.model;
  ASSERT_NE(moved, nullptr);
  // The drop snaps to the grid step of 11: the 9 pixels dragged become 115 + 11 = 126. The moved
  // block is a new record, not the one that was added.
  EXPECT_EQ(moved->info.place.left, 126);
  EXPECT_NE(moved, a);

  // Select an area: the frame is spanned and the block inside it selected.
  QTest::mouseClick(button(BUTTON_AREA), Qt::LeftButton);
  QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));
  QMouseEvent span(QEvent::MouseMove, QPointF(250, 250), c->mapToGlobal(QPointF(250, 250)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c, &span);
  // Right and bottom are exclusive, hence 251 for a mouse at 250.
  EXPECT_EQ(EditMod().lastFrame, MakeRect(90, 90, 251, 251));
  QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
  EXPECT_TRUE(ISTGEBIETSELEKTIERT());
  EXPECT_EQ(at(110 + 4, 130), 0xFF0000u);  // the selection image's frame

  // Draw lines: the line tool's entry gets the press at surface coordinates.
  static int pressX = -1;
  // Kept so that the end of the test can put the hooks back after the probe.
  const LineToolHooks installed = LineTool();
  LineToolHooks probe;
  probe.click = [](int x, int) {
    pressX = x;
    return 1;
  };
  SetLineToolHooks(probe);
  QTest::mouseClick(button(BUTTON_LINES), Qt::LeftButton);
  EXPECT_FALSE(ISTGEBIETSELEKTIERT());
  bar(Qt::Horizontal)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
  // The scroll step has moved the origin to 11, so client x 300 is surface x 311.
  EXPECT_EQ(pressX, 311);
  EXPECT_TRUE(PaintMod().line);
  // Any tool change cancels the started line.
  QTest::mouseClick(button(BUTTON_OBJECTS), Qt::LeftButton);
  EXPECT_FALSE(PaintMod().line);
  SetLineToolHooks(installed);
}

TEST_F(Windows, AModifierDuringADragEndsItAsARefusedDrop) {
  AddBlock("AND", 115, 115, 0, 0);
  QWidget* c = clientArea();
  QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
  QMouseEvent drag(QEvent::MouseMove, QPointF(180, 200), c->mapToGlobal(QPointF(180, 200)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c, &drag);
  // Unsnapped during the drag: 100 + (180 - 120) = 160.
  EXPECT_EQ(EditMod().selRect.left, 160);
  QMouseEvent shifted(QEvent::MouseMove, QPointF(190, 200), c->mapToGlobal(QPointF(190, 200)), Qt::NoButton,
                      Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(c, &shifted);
  EXPECT_FALSE(PaintMod().drag);
  // The refused drop puts the rectangle back to the last accepted place, and capture and cursor
  // confinement end with it, before the button is released.
  EXPECT_EQ(EditMod().selRect, EditMod().lastRect);
  EXPECT_FALSE(EditMod().captured);
  EXPECT_FALSE(EditMod().confined);
  EXPECT_FALSE(GetClipCursor(nullptr));
  EXPECT_EQ(at(104, 130), 0xFF0000u);  // the image is back in its place
  // This release comes after the drag has ended and must not drop the block a second time, so it
  // stays selected at 115.
  QTest::mouseRelease(c, Qt::LeftButton, Qt::ShiftModifier, QPoint(190, 200));
  EXPECT_EQ(DataMod().selected.model->info.place.left, 115);
}

TEST_F(Windows, OverviewIgnoresClicksAndADoubleClickIsNoSecondPress) {
  AddBlock("AND", 115, 115, 0, 0);
  QWidget* c = clientArea();
  Render().overview = true;
  InvalidateRect(paint, nullptr, true);
  // Dark grey in the last row shows that the overview was painted; an empty spot in normal mode
  // would be white.
  EXPECT_EQ(at(5, BackingImage(paint)->height() - 1), RGB_DARKGREY);
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
  EXPECT_FALSE(ISTOBJEKTSELEKTIERT());
  Render().overview = false;

  static int doubleClicks = 0;
  // Starts from the hooks in use and replaces two, so the others keep working. The counter is
  // static because a lambda without captures cannot reach a local variable.
  EditorHooks hooks = EditorHooksInUse();
  hooks.isParTabSelected = [] { return uint16_t(1); };
  hooks.setParamSet = [] { ++doubleClicks; };
  SetEditorHooks(hooks);
  // QTest sends a full click before the double click, so this also covers the first press; no drag
  // may be left over afterwards.
  QTest::mouseDClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_FALSE(PaintMod().drag);
}
