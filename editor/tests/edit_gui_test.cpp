// The line tool through real mouse events on the drawing window under the offscreen platform.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "editor/bmpman.h"
#include "editor/buttonmod.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/gui/editorwindows.h"
#include "editor/paintwnd.h"
#include "editor/tests/canvas_support.h"
#include "editor/tests/editor_windows.h"
#include "platform/gui/window.h"

using namespace platform;
using canvas::AddBlock;
using canvas::L;
using canvas::PinOf;

namespace {
class LineToolWindow : public editortest::EditorWindowsTest {
 protected:
  // The mouse events have to go to the child widget that shows the drawing, which is the direct
  // child that is no scroll bar. Null if there is none.
  QWidget* clientArea() {
    for (QWidget* c : WidgetOf(paint)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (!qobject_cast<QScrollBar*>(c)) return c;
    return nullptr;
  }
  QPushButton* button(int slot) { return static_cast<QPushButton*>(WidgetOf(ButtonMod().buttonWindows[slot])); }
  // Takes a surface point. Pending repaints are carried out first, so the image is current, and
  // the mask drops the alpha byte so that the result compares with RGB_LINE.
  uint32_t at(int x, int y) {
    UpdateWindow(paint);
    return BackingImage(paint)->pixel(x - PaintMod().originX, y - PaintMod().originY) & 0xFFFFFF;
  }
  // The client point of a surface point.
  static QPoint Client(int x, int y) { return QPoint(x - PaintMod().originX, y - PaintMod().originY); }
};

}  // namespace

TEST_F(LineToolWindow, TwoClicksWithTheLineToolJoinTwoPins) {
  ModelStruct* a = AddBlock("AND", 115, 115);
  ModelStruct* b = AddBlock("OR", 335, 115);
  // The blocks were added directly, so the identifier counter must catch up before the line tool
  // asks for new identifiers.
  RecomputeLayoutFacts();
  PinStruct* out = PinOf(a, PIN_OUTPUT, 1);
  PinStruct* in = PinOf(b, PIN_INPUT, 1);
  // The grid point lies 12 pixels into a pin on the right side but 4 into one on the left, as in
  // Ring().
  const int ox = out->info.place.left + 12, oy = out->info.place.top + 4;
  const int ix = in->info.place.left + 4, iy = in->info.place.top + 4;
  // Drawing replaces both pins by copies with the same identifiers, so the old pointers are not
  // used after the clicks.
  const uint16_t outId = out->info.ID, inId = in->info.ID;

  QTest::mouseClick(button(BUTTON_LINES), Qt::LeftButton);
  ASSERT_EQ(ISTLINIENBUTTONAKTIV(), 1);
  QWidget* c = clientArea();
  // Scrolled by one step, so surface and client coordinates differ.
  for (QScrollBar* bar : WidgetOf(paint)->findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Horizontal) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(PaintMod().originX, 11);

  // Deliberately beside the grid point, by 2 and 1 pixels: the start has to snap.
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, Client(ox + 2, oy + 1));
  EXPECT_TRUE(PaintMod().line);
  EXPECT_TRUE(EditMod().captured);
  const QPoint half = Client((ox + ix) / 2, oy + 3);
  // Sent by hand, so that the widget gets a move with no button pressed between the two clicks.
  QMouseEvent move(QEvent::MouseMove, QPointF(half), c->mapToGlobal(QPointF(half)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(c, &move);
  EXPECT_EQ(at(ox + 20, oy), RGB_LINE);  // the rubber line, up to 4 pixels before the mouse's grid point
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, Client(ix - 1, iy));
  EXPECT_FALSE(PaintMod().line);
  EXPECT_FALSE(EditMod().captured);

  // Ending the edit keeps the line.
  QTest::mouseClick(button(BUTTON_OBJECTS), Qt::LeftButton);
  LineStruct* line = L().hLineFirst;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->hNext, nullptr);
  EXPECT_EQ(line->UndoState, UNDO_COMMITTED);
  EXPECT_EQ(line->info.direction, DIR_RIGHT);
  // Runs from the output pin's right edge to the input pin's left edge, 4 pixels above and 5 below
  // the centre, whatever pixels were clicked.
  EXPECT_EQ(line->info.place, MakeRect(ox + 5, oy - 4, ix - 4, oy + 5));
  EXPECT_EQ(line->info.hStartPin->info.ID, outId);
  EXPECT_EQ(line->info.hEndPin->info.ID, inId);
  EXPECT_EQ(PinOf(a, PIN_OUTPUT, 1), line->info.hStartPin);
  EXPECT_EQ(PinOf(b, PIN_INPUT, 1), line->info.hEndPin);
  // Drawn with the line pen and its arrow.
  EXPECT_EQ(at(ox + 8, oy), RGB_LINE);
  EXPECT_EQ(at(ix - 8, oy), RGB_LINE);
}
