// The small layer that the manager's dialogs share over their tree controls: adding an item,
// giving it a picture, the picture rules of nodes and sequences, and the three visitors that
// fill a tree from the transformation library's objects: NodeIterator (the nodes of a
// sequence), SequenceIterator (the sequences of a transformation file) and PropIterator (the
// properties of one node, as a two-column list of label and value).
//
// An item's data is the object it shows (a node, a sequence or a stream), or 0.
#pragma once

#include <stdint.h>

#include <string>

#include "geoxform/xform.h"
#include "objserver/fmtparse.h"
#include "winlib/sfttree.h"

// Width of each column of a two-column tree, in pixels.
constexpr int kTreeColumnWidth = 100;

// Inserts an item with the text before the item at index (-1: at the end), sets its level
// and data, and answers its index.
int AddTreeItem(TSftTree& tree, const char* text, int level, int index, void* data);
// Gives the item tree picture k (treepictures.h).
void SetItemPicture(TSftTree& tree, int item, int k);
// The picture that every item without one of its own makes room for.
void SetDefaultPicture(TSftTree& tree);
// Two columns of kTreeColumnWidth.
void DefineTwoColumns(TSftTree& tree);
void* ItemData(const TSftTree& tree, int item);
// Sets the text of one column of an item.
void SetItemText(TSftTree& tree, int item, int column, const char* text);
// Expands or collapses the item, with its whole branch when Ctrl is held.
void ExpandItem(TSftTree& tree, int item, bool expand);
void ToggleItem(TSftTree& tree, int item);
// Moves the caret and the selection to the item and scrolls it into view.
void SelectItem(TSftTree& tree, int item);
int SelectedItem(const TSftTree& tree);

// A node's picture: datum 1, projection 2, plane transformation 3, anything else 5.
int NodePicture(VXFormBase* node);
// A sequence's picture: 8 without nodes; else by its last node: a plane transformation 3, a
// datum 1, otherwise 2 when the sequence's output is plane coordinates and 8 when not.
int SequencePicture(VTransformSequence* sequence);

// Lists nodes under their Name (or class description) at a level; index -1 appends, any
// other index inserts there and moves on by one, so successive nodes keep their order.
class NodeIterator : public VNodeIterator {
public:
    NodeIterator(TSftTree& tree, int level, int index = -1) : tree_(tree), level_(level), index_(index) {}
    void Visit(VXFormBase* node) override;

private:
    TSftTree& tree_;
    int level_;
    int index_;
};

// Appends one collapsed item per sequence at a level, with the sequence's nodes one level
// deeper when asked.
class SequenceIterator : public VSeqIterator {
public:
    SequenceIterator(TSftTree& tree, int level, bool withNodes)
        : tree_(tree), level_(level), withNodes_(withNodes) {}
    void Visit(VTransformSequence* sequence) override;

private:
    TSftTree& tree_;
    int level_;
    bool withNodes_;
};

// Appends one row per property of the node: column 0 its label and ":", column 1 its value
// (an enumeration's label, a string, or the unit settings' text of at most 199 characters).
class PropIterator : public VPropIterator {
public:
    PropIterator(TSftTree& tree, VXFormBase* node, VFmtParseAll* units)
        : tree_(tree), node_(node), units_(units) {}
    void Visit(VMetaClass* level, uint16_t index) override;

private:
    TSftTree& tree_;
    VXFormBase* node_;
    VFmtParseAll* units_;
};

// Appends a two-column row of label and value at level 0.
int AddTwoColumnRow(TSftTree& tree, const std::string& label, const std::string& value);
