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

class VDB;
class VFmtParseAll;
class VObject;
class VProgress;
class VProject;

// The field book editor's view (class 0x2011). Its window lists the pages, one line each, and
// passes right-button presses on to its parent as the editor's window does.
struct EditorStandInState {
    // Answers.
    bool refuseCreation = false; // the factory makes no object
    bool hasRecords = false;
    bool canClose = true;    // what CanClose answers
    bool printsPage = false; // BeginPrint prints one page with the line "Field Book Editor rows"
    bool canCut = false, canCopy = false, canPaste = false, canDelete = false;
    bool removeAllPages = false; // RemovePage leaves no page at all
    std::string undoText;        // empty: nothing to undo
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

// The reducer (class 0x4600), scripted per call: each call takes the next script (none left:
// no points, answer 0), stores its points as reduced point records of the book (in the book's
// point list, "FB OID" the book) and appends their entries to the project's reduced point list.
struct ReducerStandInPoint {
    std::string id;
    double xyz[3];
};
struct ReducerStandInScript {
    uint32_t answer = 0;
    std::vector<ReducerStandInPoint> points;
};
struct ReducerStandInCall {
    int32_t fieldBookId;
    VProject* project;
    VDB* database;
    VProgress* progress;
    HWND owner;
};
struct ReducerStandInState {
    bool refuseCreation = false;
    std::vector<ReducerStandInScript> scripts; // taken from the front
    std::vector<ReducerStandInCall> calls;
    std::vector<int32_t> storedPoints; // object ids of every point stored, in order
    int created = 0, destroyed = 0;
};

// The field book settings dialog (class 0x4800): the record it was made with, the name of the
// field book and the member count of the list it was given, read while it runs.
struct SettingsStandInState {
    bool refuseCreation = false;
    unsigned char record[28] = {};
    std::string bookName;
    std::string profileFile;
    uint32_t listCount = 0;
    int executed = 0, destroyed = 0;
};

// The field book usage dialog (class 0x4A00): answers `answer` and, on 1, selects the books
// whose positions `select` names.
struct UsageStandInState {
    int answer = 2;
    std::vector<int> select;
    HWND owner = nullptr;
    int executed = 0;
};

// The unit settings (class 0x4000): the record it was made with, read as it came; on Execute
// it sets the angle precision of the set it was given when `anglePrecision` is not negative.
struct UnitsStandInState {
    bool refuseCreation = false;
    int anglePrecision = -1;
    HWND owner = nullptr;
    std::string profileFile, section;
    VFmtParseAll* units = nullptr;
    int executed = 0, destroyed = 0;
};

// The conversion definition manager (class 0x4508): the owner and the folder it was handed.
struct DefinitionsStandInState {
    bool refuseCreation = false;
    HWND owner = nullptr;
    std::string folder;
    int executed = 0, destroyed = 0;
};

// The coordinate-system object (class 0x2010): "Name(arguments)" per call, in order; the
// manager replaces the caller's sequence with a new one when `replaceSequence` is set, with
// none when `clearSequence` is.
struct CoordSysStandInState {
    bool refuseCreation = false;
    bool replaceSequence = false, clearSequence = false;
    std::vector<std::string> calls;
    HWND owner = nullptr;
    VFmtParseAll* units = nullptr;
    std::string managerProfile, savedProfile;
    VObject* given = nullptr; // the sequence the manager put in place
    VObject* saved = nullptr; // the sequence SaveCurrent was given
    int destroyed = 0;
};

// The communications object of the stand-in instrument library (appcomms.dll): the calls in
// order, the paths it was handed and those it gives back.
struct CommsStandInState {
    bool failCreate = false, failGetters = false;
    std::wstring directoryReturned, deviceReturned;
    std::wstring directoryGiven, deviceGiven;
    std::vector<std::string> calls;
    HWND parent = nullptr;
};
using CommsStandInAccess = CommsStandInState* (*)();

extern "C" EditorStandInState* EditorStandIn();
extern "C" SettingsStandInState* SettingsStandIn();
extern "C" UsageStandInState* UsageStandIn();
extern "C" UnitsStandInState* UnitsStandIn();
extern "C" DefinitionsStandInState* DefinitionsStandIn();
extern "C" CoordSysStandInState* CoordSysStandIn();
extern "C" ReducerStandInState* ReducerStandIn();
// Clears the record of calls and sets every answer back; the living view stays.
extern "C" void ResetStandIns();
