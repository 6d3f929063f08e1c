// The stand-ins of the program's tests: a class server (appstandins.dll, in the test folder)
// with the plug-in classes that the main program reaches by class id, named in a
// class-server list of the tests' own in place of the real libraries. Each stand-in answers
// as its state says and records the calls it receives; the tests link the library and reach
// the state through these exports.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "bookedit/bookedit.h"

// The field book editor's view (class 0x2011). Its window lists the pages, one line each, and
// passes right-button presses on to its parent as the editor's window does.
struct EditorStandInState {
    // Answers.
    bool refuseCreation = false; // the factory makes no object
    bool hasRecords = false;
    bool canCut = false, canCopy = false, canPaste = false, canDelete = false;
    std::string undoText; // empty: nothing to undo
    // Pages: filled from the field book list when the view is made; the current one (-1: none).
    std::vector<std::string> pages;
    int currentPage = -1;
    // What happened: "Name" or "Name(argument)" per call, in order.
    std::vector<std::string> calls;
    VBookeditWin::Ctor record = {};
    VBookeditWin* view = nullptr; // the living view, none once destroyed
    HWND window = nullptr;
    HWND parent = nullptr;
    int created = 0, destroyed = 0;
};

extern "C" EditorStandInState* EditorStandIn();
// Clears the record of calls and sets every answer back; the living view stays.
extern "C" void ResetStandIns();
