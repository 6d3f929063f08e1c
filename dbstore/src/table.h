// The database object's open tables: a table cursor (Table) is an engine cursor with its own
// record buffer, the table's name and, for a container's table, the container's id; the
// open-table list (ContTableList) holds every table cursor opened since the database was
// opened: the four core tables first, then the container tables in the order they were opened.
#pragma once

#include "dbengine/dbengine.h"
#include "dbstore/dbstore.h"

class Table final {
public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table();

    // Takes the cursor and makes a record buffer of its record size; false when the cursor's
    // properties cannot be read (*result is the engine's answer) or memory runs out
    // (DBI_OUT_OF_MEMORY).
    bool Init(hDBICur cursor, const char* name, int32_t containerId, DBIResult* result);
    // A new engine cursor on the same table (after an index switch).
    void TakeCursor(hDBICur cursor) { cursor_ = cursor; }
    // Grows the record buffer to the cursor's record size; false when memory runs out.
    bool GrowBuffer(uint16_t recordSize);
    bool TakeName(const char* name);

    hDBICur Cursor() const { return cursor_; }
    hDBICur* CursorSlot() { return &cursor_; }
    const char* Name() const { return name_; }
    uint8_t* Record() const { return record_; }
    uint16_t RecordSize() const { return recordSize_; }
    int32_t ContainerId() const { return containerId_; }

private:
    hDBICur cursor_ = nullptr;
    char* name_ = nullptr;
    uint8_t* record_ = nullptr;
    uint16_t recordSize_ = 0;
    int32_t containerId_ = kNullObjectId;
};

// A singly linked list of table cursors. It owns its nodes, not the cursors.
class ContTableList final {
public:
    ContTableList() = default;
    ContTableList(const ContTableList&) = delete;
    ContTableList& operator=(const ContTableList&) = delete;
    ~ContTableList();

    bool Append(Table* table);
    // The first whose container id equals the id; none when absent.
    Table* FindById(int32_t containerId);
    // The first whose name equals the text, case-sensitively; none when absent.
    Table* FindByName(const char* name);
    // Unlinks the table's node; the table stays the caller's.
    bool Remove(Table* table);
    // Every table cursor of the list, in order (for freeing them).
    template <typename Callback>
    void ForEach(Callback callback) {
        for (Node* node = first_; node; node = node->next)
            callback(node->table);
    }

private:
    struct Node {
        Table* table;
        Node* next;
    };
    Node* first_ = nullptr;
    Node* current_ = nullptr;
    Node* last_ = nullptr;
};
