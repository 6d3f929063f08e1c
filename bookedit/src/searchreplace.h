// The Search and Replace dialogs of a field book page (resources 400 and 500) and the text
// matching they share with the page.
//
// A dialog collects the options and keeps the histories of the texts typed, which live in the
// field book's recently-used lists (VMru): the search history in the first, the replace history
// in the second. The histories are read when the dialog is made and written back when it is
// destroyed. The searching itself is the page's: the dialog sends it kSearchNextMessage,
// kReplaceMessage or kReplaceAllMessage with itself as the long parameter and reads back
// true or false, and what a replacement did from the dialog's outcome. A Replace or Replace
// All that rewrote nothing says so.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "framework/dialog.h"

class VDB;

// Private messages to the page; the long parameter is the SSearchReplaceDialog.
constexpr UINT kSearchNextMessage = 2024;
constexpr UINT kReplaceMessage = 2025;
constexpr UINT kReplaceAllMessage = 2026;

// Longest search or replace text, in characters.
constexpr int kSearchTextMax = 254;

// True when the search text occurs in the value. Without match case both are compared in upper
// case. Only the first occurrence counts; with whole word it is rejected when the character
// right after it is a letter or a digit (the character before it is not looked at).
bool MatchText(const char* value, const char* search, bool matchCase, bool wholeWord);
// The value with every occurrence of the search text (in any case unless match case) replaced,
// from left to right; the replacement is not searched again.
std::string ReplaceEvery(const std::string& value, const std::string& search, const std::string& replacement,
                         bool matchCase);

// What the page searches for, as the dialog's controls give it.
struct SearchOptions {
    bool forward = true;
    bool matchCase = false;
    bool wholeWord = false;
    bool text = true;
    bool featureCode = true;
    bool derivationCode = true;
    bool pointId = true;
    bool allRecords = true;
    std::vector<uint32_t> recordClasses; // the record class ids selected, without all records
    std::string search;
    std::string replacement;
    // The Replace dialog's searches visit only the cells a replacement may be written into
    // (the page's rule for changing a value), so that what is found can be replaced.
    bool replaceable = false;
};

// What the page's replacing did during one command of the dialog.
struct ReplaceOutcome {
    int replaced = 0; // cells rewritten
};

// Control ids of one of the two dialogs; 0 for a control the dialog lacks.
struct SearchDialogIds {
    int resource, search, replace, matchCase, wholeWord, forward, backward, records, text, featureCode,
        derivationCode, pointId, searchNext, replaceOne, replaceAll;
};

class SSearchReplaceDialog : public SDialog {
public:
    ~SSearchReplaceDialog() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    // The options shown now, with the texts last taken.
    SearchOptions GetOptions() const;
    bool GetFoundFlag() const { return found_; }
    // Filled by the page while it answers the dialog's message.
    ReplaceOutcome& Outcome() { return outcome_; }
    HWND GetPage() const { return page_; }
    const std::vector<std::string>& GetSearchHistory() const { return searchHistory_; }

protected:
    SSearchReplaceDialog(TWindow* owner, HWND page, VDB* database, int32_t searchListId,
                         int32_t replaceListId, const SearchDialogIds& ids);
    enum class Command { SearchNext, Replace, ReplaceAll };
    // Reads the texts into the histories; false (after the message) when the search text is empty.
    bool TakeTexts(Command command);
    // Sends the page the command's message and shows what came of it.
    void RunCommand(Command command);

    const SearchDialogIds& ids_;

private:
    void EvRecordsChanged();
    void CmSearchNext() { RunCommand(Command::SearchNext); }
    void CmReplace() { RunCommand(Command::Replace); }
    void CmReplaceAll() { RunCommand(Command::ReplaceAll); }
    void FillRecordList();
    std::string ItemText(int id) const;
    bool Checked(int id) const;

    HWND page_;
    VDB* database_;
    int32_t searchListId_, replaceListId_;
    bool found_ = false;
    bool inSelectionRule_ = false;
    ReplaceOutcome outcome_;
    std::string previousSearch_, previousReplace_;
    std::vector<std::string> searchHistory_, replaceHistory_;
    static const TResponse Responses[];
};

// "Search" (resource 400): search only, the search history in the first list.
class SSearchDialog : public SSearchReplaceDialog {
public:
    SSearchDialog(TWindow* owner, HWND page, VDB* database, int32_t searchListId);
};

// "Replace" (resource 500): search and replace, both histories; the point id box is off.
class SReplaceDialog : public SSearchReplaceDialog {
public:
    SReplaceDialog(TWindow* owner, HWND page, VDB* database, int32_t searchListId, int32_t replaceListId);
};

// The field book's recently-used list as texts, oldest first; empty when it cannot be read.
std::vector<std::string> LoadHistory(VDB* database, int32_t listId);
// Replaces the list's texts with these, in this order.
void SaveHistory(VDB* database, int32_t listId, const std::vector<std::string>& texts);
