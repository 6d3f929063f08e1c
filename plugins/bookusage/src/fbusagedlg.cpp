// The field book usage dialog: the rows from the project's field book list, and the ticks
// written back on OK.
#include "fbusagedlg.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"

FBUsageDlg::FBUsageDlg(TWindow* parent, VProject* project, VDB* store)
    : SDialog(parent, IDD_FBUSAGE), project_(project), store_(store),
      list_(new SCheckListBox(this, IDC_USAGELIST, false)) {}

FBUsageDlg::~FBUsageDlg() {
    ReleaseBooks();
}

void FBUsageDlg::SetupWindow() {
    SDialog::SetupWindow();
    LoadBooks();
}

void FBUsageDlg::LoadBooks() {
    if (!project_ || !store_) return;
    // A project whose list cannot be had shows an empty dialog.
    VObject* list = store_->GetContainer(project_->GetFBListId(), 0);
    if (!list) return;
    auto* members = static_cast<VDBContainerBase*>(list);
    books_.reserve(members->Count());
    members->Rewind();
    for (int32_t id = members->NextId(); id != kNullObjectId; id = members->NextId()) {
        // A member the store cannot give (a stale id) gets no row and is never written.
        VObject* book = store_->GetObject(id, 0);
        if (!book) continue;
        auto* rtti = static_cast<VRtti*>(book);
        VString* name = nullptr;
        SvrGetPropValue(rtti, ClassId::VFieldBook, FieldBookProp::Name, &name);
        const char* text = name && name->GetText() ? name->GetText() : "";
        int row = list_->AddRow(text);
        if (name) name->Release();
        if (row < 0) {
            store_->ReleaseObject(book);
            continue;
        }
        BOOL selected = FALSE;
        SvrGetPropValue(rtti, ClassId::VFieldBook, FieldBookProp::Selected, &selected);
        list_->SetCheck(row, selected ? SCheckListBox::Checked : SCheckListBox::Unchecked);
        books_.push_back(book);
    }
    store_->ReleaseObject(list);
}

bool FBUsageDlg::CanClose() {
    for (size_t row = 0; row < books_.size(); ++row) {
        BOOL selected = list_->GetCheck(int(row)) == SCheckListBox::Checked ? TRUE : FALSE;
        SvrSetPropValue(static_cast<VRtti*>(books_[row]), ClassId::VFieldBook, FieldBookProp::Selected,
                        &selected);
    }
    return SDialog::CanClose();
}

void FBUsageDlg::ReleaseBooks() {
    if (store_)
        for (VObject* book : books_)
            store_->ReleaseObject(book);
    books_.clear();
}
