// The colour page's handlers and the output page's preview pictures.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "gui_support.h"
#include "html/htmlutil.h"
#include "preview_picture.h"

namespace zentrova::gui::testing {
namespace {

using ColoursTest = FormTest;

// The form keeps red in the lowest byte and blue in the third, so the bytes are unpacked from the
// low end: 0xFF8019 gives red 0x19 = 25, green 0x80 = 128 and blue 0xFF = 255.
QColor Rgb(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct ColourCase {
  const char* trigger;      // the control clicked
  // Pointer to member, applied as form.*(c.field), so one loop can check different colour fields
  // of the same form.
  uint32_t TForm1::*field;  // the field it sets
  const char* preview;      // the label or panel showing it
  bool background;          // panel colour rather than label text
};

// Each field has two neighbouring rows, the button first and then the preview itself. The order
// matters to the first test: the second row of a pair starts from the colour the first row has
// just stored.
const ColourCase kColourCases[] = {
    {"btnFontColor", &TForm1::FColFont, "lblFontColor", false},
    {"lblFontColor", &TForm1::FColFont, "lblFontColor", false},
    {"btnBackColor", &TForm1::FColFontBack, "pColText", true},
    {"pColText", &TForm1::FColFontBack, "pColText", true},
    {"Button1", &TForm1::FColTitle, "lblTitleColor", false},
    {"lblTitleColor", &TForm1::FColTitle, "lblTitleColor", false},
    {"Button2", &TForm1::FColTitleBack, "pColTitle", true},
    {"pColTitle", &TForm1::FColTitleBack, "pColTitle", true},
    {"Button3", &TForm1::FColOther, "lblOtherColor", false},
    {"lblOtherColor", &TForm1::FColOther, "lblOtherColor", false},
    {"Button4", &TForm1::FColOtherBack, "pColOther", true},
    {"pColOther", &TForm1::FColOtherBack, "pColOther", true},
};

// Reads the colour from the widget's palette rather than from painted pixels: a panel shows its
// colour as Window, a label as WindowText.
QColor Shown(QWidget* w, bool background) {
  return w->palette().color(background ? QPalette::Window : QPalette::WindowText);
}

// A click on a panel outside its label.
void ClickPanelCorner(QWidget* panel) {
  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 4, panel->height() / 2));
}

void ClickTrigger(QWidget* w) {
  // QLabel derives from QFrame, so the first cast alone would also catch the labels. The second
  // cast sends them to the plain click, and only true panels are clicked at their corner.
  if (qobject_cast<QFrame*>(w) != nullptr && qobject_cast<QLabel*>(w) == nullptr) {
    ClickPanelCorner(w);
  } else {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, w->height() / 2));
  }
}

TEST_F(ColoursTest, EachControlOpensTheDialogOnItsColourAndShowsThePick) {
  TForm1& form = MakeForm();
  ShowPage(3);
  // Starts the picks at 0x102030; each row adds 0x030507, so no two rows pick the same colour and
  // a field left at its old value is noticed. The twelfth pick is 0x31577D, with no carry between
  // the bytes.
  uint32_t pick = 0x102030;
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.trigger);
    auto* trigger = form.findChild<QWidget*>(c.trigger);
    auto* preview = form.findChild<QWidget*>(c.preview);
    ASSERT_NE(trigger, nullptr);
    const uint32_t before = form.*(c.field);
    colorAnswers_ = {pick};
    // Cleared for each row, so that the size of 1 checked below counts the dialogs of this click
    // alone.
    colorDialogOpenedWith_.clear();
    ClickTrigger(trigger);
    // Fatal on purpose: the next line reads element 0, which must exist.
    ASSERT_EQ(colorDialogOpenedWith_.size(), 1u);
    EXPECT_EQ(colorDialogOpenedWith_[0], before);
    EXPECT_EQ(form.*(c.field), pick);
    EXPECT_EQ(Shown(preview, c.background), Rgb(pick));
    pick += 0x030507;
  }
}

TEST_F(ColoursTest, ACancelledDialogChangesNothing) {
  TForm1& form = MakeForm();
  ShowPage(3);
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.trigger);
    auto* preview = form.findChild<QWidget*>(c.preview);
    const uint32_t before = form.*(c.field);
    const QColor shown = Shown(preview, c.background);
    // An empty answer stands for the cancelled dialog. Both the stored field and the shown colour
    // were read before the click, since a handler could change one without the other.
    colorAnswers_ = {std::nullopt};
    ClickTrigger(form.findChild<QWidget*>(c.trigger));
    EXPECT_EQ(form.*(c.field), before);
    EXPECT_EQ(Shown(preview, c.background), shown);
  }
}

TEST_F(ColoursTest, NormalisingShowsTheNearestPaletteColourButStoresThePick) {
  TForm1& form = MakeForm();
  ShowPage(3);
  Click(form.chkNormColors);
  ASSERT_TRUE(form.chkNormColors->isChecked());
  const uint32_t pick = 0xFF8019;  // red 25, green 128, blue 255
  // Two answers, because two dialogs open below: one for the page background and one for the title
  // background.
  colorAnswers_ = {pick, pick};
  Click(form.btnBackColor);
  EXPECT_EQ(form.FColFontBack, pick);
  // Channel by channel, 25 becomes 0, 128 becomes 153 and 255 stays. In steps of 51, 128 lies 25
  // from 153 but 26 from 102, so this pick sits close to the point where the rounding turns.
  EXPECT_EQ(Shown(form.pColText, true), QColor(0, 153, 255));
  // The same colour as the QColor above in the form's byte order: blue 0xFF on top, green 0x99 =
  // 153, red 0 at the bottom.
  EXPECT_EQ(NormalizeColor(pick), 0xFF9900u);
  // Only the page background is normalised.
  Click(form.Button2);
  EXPECT_EQ(Shown(form.pColTitle, true), Rgb(pick));
}

TEST_F(ColoursTest, FrameCheckBoxSwitchesPreviewAndFrameButton) {
  TForm1& form = MakeForm();
  ShowPage(4);
  Click(form.chkFrame);
  // isHidden() tells whether the picture itself was hidden, whatever the state of its parents. The
  // test counts on the box starting in the state that shows the frame.
  EXPECT_TRUE(form.imgFrame->isHidden());
  EXPECT_FALSE(form.imgNoFrame->isHidden());
  EXPECT_FALSE(form.btnFrame->isEnabled());
  Click(form.chkFrame);
  EXPECT_FALSE(form.imgFrame->isHidden());
  EXPECT_TRUE(form.imgNoFrame->isHidden());
  EXPECT_TRUE(form.btnFrame->isEnabled());
}

TEST_F(ColoursTest, ListStyleButtonsShowOnlyTheirPreview) {
  TForm1& form = MakeForm();
  ShowPage(4);
  struct Case {
    QRadioButton* button;
    PreviewPicture* shown;
  };
  for (const Case& c :
       {Case{form.rbtnAsTable, form.imgAsTable}, Case{form.rbtnAsList, form.imgAsList},
        Case{form.rbtnTitleTable, form.imgTitleTable}}) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    Click(c.button);
    // All three pictures are checked after each click, so one left over from the previous button
    // fails as well as a missing one.
    for (PreviewPicture* p : {form.imgAsTable, form.imgTitleTable, form.imgAsList}) {
      EXPECT_EQ(!p->isHidden(), p == c.shown) << p->objectName().toStdString();
    }
  }
}

TEST_F(ColoursTest, PreviewsPaintAVisibleSketch) {
  TForm1& form = MakeForm();
  ShowPage(4);
  for (PreviewPicture* p : {form.imgFrame, form.imgTitleTable}) {
    const QImage image = p->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // More than the background: the sketch has lines and fills of several colours.
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough to meet the sketch's colours and reads about
    // a ninth of the picture.
    for (int y = 0; y < image.height(); y += 3) {
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 4) << p->objectName().toStdString();
  }
}

}  // namespace
}  // namespace zentrova::gui::testing
