// UserActionBlock: one user action of the field book editor (an edit, a cut, a paste, a drop, an
// insert, a delete, a replace, an undo) as one block of changes, so that the action is on disk
// by the time the user sees its result.
//
// For its life the block is open (hook message 8 to every open database); at its end the
// records that the action changed and that are still handed out (a page keeps the records it
// shows) are written (the database's FlushDirty), and the block ends (hook message 9), which
// commits everything the action wrote as one engine transaction. Blocks nest: an action run
// inside another (the page's rules after an edit, an undo that a refused edit makes) joins the
// outer one, whose end commits once. A block without a database only opens and ends.
#pragma once

class VDB;

class UserActionBlock {
public:
    explicit UserActionBlock(VDB* database);
    ~UserActionBlock();
    UserActionBlock(const UserActionBlock&) = delete;
    UserActionBlock& operator=(const UserActionBlock&) = delete;

private:
    VDB* database_;
};
