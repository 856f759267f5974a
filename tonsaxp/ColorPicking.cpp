// SPDX-License-Identifier: GPL-2.0-or-later
// The two colour slots: the colour dialog and picking a colour from the shown
// picture with the mouse.

#include "tonsaxp/MainForm.h"

#include "platform/widgets/ColorPanel.h"
#include "tonsaxp/PictureView.h"

#include <QAction>

namespace tonsaxp {

namespace {
// The button codes that Image1MouseDown and Image1MouseUp receive.
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;
} // namespace

// Slot 0 means ColorPanel1; any other value means ColorPanel2.
ColorPanel* TMainForm::pickedPanel() const
{
    return FPickSlot == 0 ? ColorPanel1 : ColorPanel2;
}

// The slot's colour is saved so that a cancelled pick can restore it. FPickHeld stays false until
// a left press on the picture.
void TMainForm::BeginColorPick()
{
    FPicking = true;
    FPickHeld = false;
    Image1->setCursor(Qt::CrossCursor);
    FSavedColor = pickedPanel()->color();
}

void TMainForm::EndColorPick()
{
    FPicking = false;
    FPickHeld = false;
    Image1->setCursor(Qt::ArrowCursor);
}

// The dialog opens at the panel's current colour; if it is cancelled, the panel is left unchanged.
void TMainForm::selectSlotColor(ColorPanel* panel)
{
    ColorSelect1Dialog.setColor(panel->color());
    if (ColorSelect1Dialog.execute(this))
        panel->setColor(ColorSelect1Dialog.color());
}

void TMainForm::ColorSelectAction1Execute()
{
    selectSlotColor(ColorPanel1);
}

void TMainForm::ColorSelectAction2Execute()
{
    selectSlotColor(ColorPanel2);
}

// Choosing the slot being picked again ends picking. Choosing the other slot switches to it and
// saves that slot's colour.
void TMainForm::togglePick(int slot)
{
    if (FPicking && FPickSlot == slot) {
        EndColorPick();
    } else {
        FPickSlot = slot;
        BeginColorPick();
    }
}

void TMainForm::ColorPick1Execute()
{
    togglePick(0);
}

void TMainForm::ColorPick2Execute()
{
    togglePick(1);
}

void TMainForm::ColorPickUpdate()
{
    if (FPicking) {
        (FPickSlot == 0 ? ColorPick1 : ColorPick2)->setChecked(true);
    } else {
        ColorPick1->setChecked(false);
        ColorPick2->setChecked(false);
    }
}

// Only a left press starts tracking and takes the pixel's colour; a right press changes nothing.
void TMainForm::Image1MouseDown(int button, int x, int y)
{
    if (FPicking && button == kLeftButton) {
        FPickHeld = true;
        pickedPanel()->setColor(Image1->pixel(x, y));
    }
}

// Dragging keeps taking colours only after a left press on the picture.
void TMainForm::Image1MouseMove(int x, int y)
{
    if (FPicking && FPickHeld)
        pickedPanel()->setColor(Image1->pixel(x, y));
}

// A release of any button ends picking. After a right-button release the panel returns to the
// saved colour; after a left release it keeps the picked one.
void TMainForm::Image1MouseUp(int button, int, int)
{
    if (!FPicking)
        return;
    EndColorPick();
    if (button == kRightButton)
        pickedPanel()->setColor(FSavedColor);
}

// A release over the form, outside the picture, always cancels the pick and restores the saved
// colour.
void TMainForm::FormMouseUp(int)
{
    if (!FPicking)
        return;
    EndColorPick();
    pickedPanel()->setColor(FSavedColor);
}

} // namespace tonsaxp
