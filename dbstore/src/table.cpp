// Table cursors and the open-table list.
#include "table.h"

#include <string.h>

#include <new>

namespace {

// Keeps the store's open table cursors: a Table pairs an engine cursor with a heap copy of its
// name and a record buffer, and a singly linked list finds tables by container id or name. Init
// fills a Table through TakeName and GrowBuffer, which allocate the replacement before freeing the
// old block, so a failed allocation leaves the earlier one in place. Running out of memory comes
// back as false, not as an exception. The list deletes its nodes but not the tables they point to.
char* CopyText(const char* text) {
    size_t length = strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

// Frees the name and the buffer only; the engine cursor is not closed here.
Table::~Table() {
    delete[] name_;
    delete[] record_;
}

bool Table::Init(hDBICur cursor, const char* name, int32_t containerId, DBIResult* result) {
    cursor_ = cursor;
    containerId_ = containerId;
    DbiCursorProps props = {};
    *result = DbiGetCursorProps(cursor, &props);
    if (*result != DBI_OK) return false;
    if (!TakeName(name) || !GrowBuffer(props.recordSize)) {
        *result = DBI_OUT_OF_MEMORY;
        return false;
    }
    // Valid even for a record size of 0, because GrowBuffer then allocates one byte.
    record_[0] = 0;
    return true;
}

bool Table::GrowBuffer(uint16_t recordSize) {
    if (record_ && recordSize <= recordSize_) return true;
    uint8_t* grown = new (std::nothrow) uint8_t[recordSize ? recordSize : 1];
    if (!grown) return false;
    // The old contents are not copied, so a record held in the buffer is lost when it grows.
    delete[] record_;
    record_ = grown;
    recordSize_ = recordSize;
    return true;
}

bool Table::TakeName(const char* name) {
    char* copy = CopyText(name);
    if (!copy) return false;
    delete[] name_;
    name_ = copy;
    return true;
}

ContTableList::~ContTableList() {
    while (first_) {
        Node* next = first_->next;
        delete first_;
        first_ = next;
    }
}

bool ContTableList::Append(Table* table) {
    Node* node = new (std::nothrow) Node{table, nullptr};
    if (!node) return false;
    (last_ ? last_->next : first_) = node;
    last_ = current_ = node;
    return true;
}

Table* ContTableList::FindById(int32_t containerId) {
    if (containerId == kNullObjectId) return nullptr; // the core tables belong to no container
    for (current_ = first_; current_; current_ = current_->next)
        if (current_->table->ContainerId() == containerId) return current_->table;
    return nullptr;
}

Table* ContTableList::FindByName(const char* name) {
    if (!name) return nullptr;
    for (current_ = first_; current_; current_ = current_->next)
        if (strcmp(current_->table->Name(), name) == 0) return current_->table;
    return nullptr;
}

bool ContTableList::Remove(Table* table) {
    Node* previous = nullptr;
    for (Node* node = first_; node; previous = node, node = node->next) {
        if (node->table != table) continue;
        (previous ? previous->next : first_) = node->next;
        // Removing the only node makes last_ null, which tells the next Append to set first_
        // again.
        if (last_ == node) last_ = previous;
        current_ = nullptr;
        delete node;
        return true;
    }
    return false;
}
