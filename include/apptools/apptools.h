// The utility library (apptools.dll): a class server of five small classes that other modules
// create by class id through the object server. Only VView is public (a base for the views of
// other class servers); it has no factory.
//
//   VView     0x0700  view base class            apptools/view.h
//   VFileLink 0x0701  persistent file reference  apptools/filelink.h
//   VUndoList 0x0702  undo stack with VAction    apptools/undolist.h
//   VPrinter  0x0703  printer object             apptools/printer.h
//   VAboutDlg 0x0704  about box                  apptools/aboutdlg.h
//
// Every class follows one pattern: its factory makes the object empty for stream reading
// (the low byte of the default flag not 0), from the creation record when one is given, and
// empty otherwise; Copy copies only from an object of the same class id (1) and answers 0,
// changing nothing, for any other; Destroy deletes the object; Impl answers the object.
#pragma once

#include "apptools/aboutdlg.h"
#include "apptools/filelink.h"
#include "apptools/printer.h"
#include "apptools/undolist.h"
#include "apptools/view.h"
