// VView (class 0x0700, apptools.dll): the public base of every view the program hosts in an
// MDI child window (the field book editor's view, the reduced point view). It is the contract
// between the hosting window and printing on one side and the plug-in views on the other; it
// has no factory, so only derived classes of other class servers can be created.
//
// Printing protocol: VPrinter::Print asks each view in turn for its title and calls its
// BeginPrint with an area rectangle. Inside BeginPrint the view asks for every page it needs
// through its own PrintPage (the printer ends the open page, starts the next and writes the
// body rectangle into area), draws into the printer's device context within that rectangle,
// keeps area.bottom at the lowest y it used, and ends each page with its own EndPrint: letter
// 0 for a page that starts a new page number, 'a', 'b', ... for the further pages that carry
// the columns of the same rows.
#pragma once

#include <windows.h>

#include "objserver/objects.h"

// The view's slot 8 is named CreateWindow in every module: without this the Win32 macro of
// that name would rename it to CreateWindowA in some modules only. The system makes its
// windows with CreateWindowExA.
#ifdef CreateWindow
#undef CreateWindow
#endif

class VPrinter;

// Slot order is part of the interface: 0-2 are VObject's. A concrete view continues with its
// own slots and ends with Impl.
class VView : public VObject {
public:
    // Prints the whole view through printer (kept for PrintPage and EndPrint), starting with
    // the area given; true when something was printed.
    virtual bool BeginPrint(VPrinter* printer, RECT* area) = 0;
    // Whether the view may be offered for printing; every view answers true.
    virtual bool CanClose() = 0;
    // The view's title, owned by the view.
    virtual const char* GetTitle() = 0;
    // Asks the kept printer for the next page and its body rectangle; false when there is no
    // page (no printer kept, or the printer stopped the document).
    virtual bool PrintPage(RECT* area) = 0;
    // Ends the page: the kept printer draws its header and footer.
    virtual void EndPrint(char subPageLetter) = 0;
    // Creates the view's window as a child of parent; called once by the hosting MDI child.
    virtual HWND CreateWindow(HWND parent) = 0;
    // Kept so that the table stays in order; every view answers 1.
    virtual int Reserved9() = 0;
};
