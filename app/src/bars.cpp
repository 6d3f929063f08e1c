// The main frame's tool bar and status bar.
#include "resource.h"
#include "vantorapp.h"
#include "winlib/decoratedframe.h"
#include "winlib/gadgetwindow.h"

namespace {

// One gadget of the tool bar, left to right: a command button with its glyph, or a
// separator of a width in pixels (glyph 0).
struct ToolBarGadget {
    int glyph;
    int commandOrWidth;
};

const ToolBarGadget kToolBar[] = {
    {IDB_NEWPROJECT, CM_NEWPROJECT},
    {IDB_OPENPROJECT, CM_OPENPROJECT},
    {0, 5},
    {IDB_PRINT, CM_PRINT},
    {0, 10},
    {IDB_SEND, CM_SENDRECEIVE},
    {IDB_RECEIVE, CM_SENDRECEIVE},
    {0, 5},
    {IDB_IMPORT, CM_IMPORT},
    {IDB_EXPORT, CM_EXPORT},
    {0, 10},
    {IDB_CUT, CM_EDITCUT},
    {IDB_COPY, CM_EDITCOPY},
    {IDB_PASTE, CM_EDITPASTE},
    {0, 5},
    {IDB_UNDO, CM_EDITUNDO},
    {0, 10},
    {IDB_FIELDBOOKEDITOR, CM_FIELDBOOKEDITOR},
    {IDB_REDUCEDCOORDINATES, CM_REDUCEDCOORDINATES},
    {0, 10},
    {IDB_REDUCE, CM_REDUCE},
    {0, 10},
    {IDB_FIELDBOOKSETTINGS, CM_FIELDBOOKSETTINGS},
    {0, 10},
    {IDB_HELP, CM_HELPCONTENTS},
};

const int kToolBarFontPoints = 10;

} // namespace

TControlBar* VantorApp::CreateControlBar(TDecoratedFrame* frame) {
    auto* bar = new TControlBar(frame, new TGadgetWindowFont(kToolBarFontPoints, false, false));
    // Buttons start disabled; the command enablers switch them during idle processing.
    for (const ToolBarGadget& gadget : kToolBar) {
        if (gadget.glyph)
            bar->Insert(new TButtonGadget(gadget.glyph, gadget.commandOrWidth, TButtonGadget::Command, false,
                                          TButtonGadget::Up));
        else
            bar->Insert(new TSeparatorGadget(gadget.commandOrWidth));
    }
    frame->Insert(*bar, TDecoratedFrame::Top);
    return bar;
}

TStatusBar* VantorApp::CreateStatusBar(TDecoratedFrame* frame) {
    // Menu hints take the text pane only, so the mode indicators stay in view.
    auto* bar = new TStatusBar(frame, TGadget::Recessed,
                               TStatusBar::CapsLock | TStatusBar::Overtype | TStatusBar::SizeGrip);
    frame->Insert(*bar, TDecoratedFrame::Bottom);
    return bar;
}
