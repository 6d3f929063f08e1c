// The classic ZKC4 card's directory: the dialog that reads it over the reader's link, and the
// receive picker that lists the card files the device accepts (each named with the extension
// of its type letter) for the user to give each a PC target.
//
// Type letters: A 15 ".ZKC", Z 17 ".HXW", Y 19 ".HX4", P 21 ".TZK", any other 15 ".ZKC".
#pragma once

#include "recvpickfile.h"
#include "zkcdialogs.h"

#include <string>

struct CardLetterKind {
    int kind;
    const char* extension;
    UINT saveFilter;
    UINT saveCaption;
};
const CardLetterKind& CardKindOfLetter(char typeLetter);
// The row of a kind; null for a kind outside the table.
const CardLetterKind* CardLetterOfKind(uint32_t kind);

// Reads the card directory on its first tick: 1 with the array in the caller's pointer (the
// caller frees it with CardBase::FreeDirectory), else 2 after showing "Card Error.".
class ZKC4GetFileListDlg : public ZKCBaseDlg {
public:
    ZKC4GetFileListDlg(TWindow* parent, DevicePortSettings* settings, CardDirEntry** directory)
        : ZKCBaseDlg(parent, settings), directory_(directory) {}

protected:
    void Step() override;

private:
    CardDirEntry** directory_;
};

class ZKC4RecvPickFile : public BaseRecvPickFile {
public:
    ZKC4RecvPickFile(TWindow* parent, DevicePortSettings* settings);
    ~ZKC4RecvPickFile() override;
    void SetupWindow() override;

protected:
    // The card's files of the accepted kinds, one row each; false when the directory was not read.
    bool BuildList() override;
    // A target for the selected row through the save dialog of its kind.
    bool SaveAs() override;

private:
    DevicePortSettings* settings_;
};
