// The classic ZKC4 card's directory dialog and receive picker; see zkc4directory.h.
#include "zkc4directory.h"

#include "checklist.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <stdio.h>
#include <string.h>

namespace {

// CardKindOfLetter picks these rows by position, so a row inserted or moved changes the kind a
// letter gets. Row 0 is also the fallback for unlisted letters.
const CardLetterKind kLetterKinds[] = {
    {15, ".ZKC", 111, IDS_ZKC_SAVE_CAPTION},
    {17, ".HXW", 2502, IDS_HXW_SAVE_CAPTION},
    {19, ".HX4", 4123, IDS_HX4_SAVE_CAPTION},
    {21, ".TZK", IDS_TZK_FILTER, IDS_TZK_SAVE_CAPTION},
};

} // namespace

// Letter A has no case of its own and reaches row 0 through the default. The reference points into
// the static table, so it stays valid after the call.
const CardLetterKind& CardKindOfLetter(char typeLetter) {
    switch (typeLetter) {
    case 'Z':
        return kLetterKinds[1];
    case 'Y':
        return kLetterKinds[2];
    case 'P':
        return kLetterKinds[3];
    default:
        return kLetterKinds[0];
    }
}

const CardLetterKind* CardLetterOfKind(uint32_t kind) {
    for (const CardLetterKind& row : kLetterKinds)
        if (uint32_t(row.kind) == kind) return &row;
    return nullptr;
}

// The array goes straight into the caller's pointer through directory_. Without a link the tick
// returns and leaves the dialog open.
void ZKC4GetFileListDlg::Step() {
    if (!link) return;
    SetCaption(LibraryString(IDS_CARD_DIRECTORY_CAPTION).c_str());
    SetStatus(LibraryString(IDS_CARD_GETTING_DIRECTORY).c_str());
    const int result = link->ReadDirectory(directory_);
    if (result == 0) {
        EndModal(IDOK);
        return;
    }
    ShowFailure(IDS_CARD_ERROR_HEADING, result);
    EndModal(IDCANCEL);
}

ZKC4RecvPickFile::ZKC4RecvPickFile(TWindow* parent, DevicePortSettings* settings)
    : BaseRecvPickFile(parent, 112, nullptr), settings_(settings) {}

// The list rows hold bare pointers to these records, so the records are kept until the picker
// goes. The pointer is cleared because the base destructor still runs after this body.
ZKC4RecvPickFile::~ZKC4RecvPickFile() {
    FreeDeviceFileRecords(entries_);
    entries_ = nullptr;
}

void ZKC4RecvPickFile::SetupWindow() {
    BaseRecvPickFile::SetupWindow();
    ListOrEnd();
}

bool ZKC4RecvPickFile::BuildList() {
    CardDirEntry* directory = nullptr;
    ZKC4GetFileListDlg reading(this, settings_, &directory);
    if (reading.Execute() != IDOK) {
        CardBase::FreeDirectory(directory);
        return false;
    }
    // The tail is the address of the last next pointer, so new records follow those already held
    // and keep the card's order.
    DeviceFileRecord** tail = &entries_;
    while (*tail)
        tail = &(*tail)->next;
    // An entry with an empty name ends the array.
    for (CardDirEntry* entry = directory; entry && entry->name[0]; ++entry) {
        const CardLetterKind& letter = CardKindOfLetter(entry->type);
        if (!CommBase::IsExpectedByte(settings_ ? settings_->acceptedKinds : nullptr, uint32_t(letter.kind)))
            continue;
        DeviceFileRecord* record = new DeviceFileRecord();
        // At most eight characters of the card name are used: "PART0001" of type Z is listed as
        // "PART0001.HXW".
        snprintf(record->name, sizeof record->name, "%.8s%s", entry->name, letter.extension);
        record->size = entry->size;
        record->kind = uint32_t(letter.kind);
        *tail = record;
        // The record joins the chain before its row is added, so the destructor frees it even when
        // AddCheckRow fails.
        tail = &record->next;
        const int row = list_->AddCheckRow(record->name);
        if (row < 0) continue;
        char size[16];
        snprintf(size, sizeof size, "%ld", long(record->size));
        list_->SetTextColumn(1);
        list_->SendMessage(TKM_SETTEXT, WPARAM(row), LPARAM(size));
        list_->SetTextColumn(0);
        SetTargetText(row, "");
        SetEntryTarget(*record, std::string());
        list_->SendMessage(TKM_SETROWDATA, WPARAM(row), LPARAM(record));
    }
    CardBase::FreeDirectory(directory);
    list_->SendMessage(TKM_FITCOLUMN, WPARAM(-1));
    return true;
}

// The target changes only after the save dialog is confirmed; with no row's record, an unknown
// kind or a cancelled dialog the old one stays.
bool ZKC4RecvPickFile::SaveAs() {
    const int row = SelectedRow();
    DeviceFileRecord* entry = EntryOf(row);
    if (!entry) return false;
    const CardLetterKind* letter = CardLetterOfKind(entry->kind);
    if (!letter) return false;
    char chosen[MAX_PATH] = {};
    if (!AskSaveAs(chosen, sizeof chosen, letter->saveFilter, letter->saveCaption)) return false;
    SetEntryTarget(*entry, chosen);
    SetTargetText(row, chosen);
    return true;
}
