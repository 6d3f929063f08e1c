// The node tree helpers declared in nodetree.h.
#include "nodetree.h"

#include "objecttext.h"
#include "propertyvalue.h"
#include "treepictures.h"

namespace {

// PropertyText takes this as its limit, terminator included; strings and enumeration labels are
// not cut by it.
constexpr size_t kPropertyTextSize = 200;

} // namespace

int AddTreeItem(TSftTree& tree, const char* text, int level, int index, void* data) {
    // Any negative index appends; the list changes only here, and both messages answer the new
    // row's index.
    const int item = index < 0 ? int(tree.SendMessage(TKM_ADDROW, 0, LPARAM(text)))
                               : int(tree.SendMessage(TKM_INSERTROW, WPARAM(index), LPARAM(text)));
    // A failed insertion must stop here: the messages below would otherwise go out with a negative
    // row, and -1 can address something other than a row, as SetDefaultPicture shows.
    if (item < 0) return item;
    tree.SendMessage(TKM_SETLEVEL, WPARAM(item), LPARAM(level));
    // The row keeps the bare pointer without its type, so whoever calls ItemData must cast back to
    // the type that was stored at that level.
    tree.SendMessage(TKM_SETROWDATA, WPARAM(item), LPARAM(data));
    return item;
}

void SetItemPicture(TSftTree& tree, int item, int k) {
    tree.SendMessage(TKM_SETROWBITMAP, WPARAM(item), LPARAM(TreePicture(k)));
}

void SetDefaultPicture(TSftTree& tree) {
    // Row -1 stands for the tree's default here, not for a row.
    tree.SendMessage(TKM_SETROWBITMAP, WPARAM(-1), LPARAM(TreePicture(kPictureDefault)));
}

void DefineTwoColumns(TSftTree& tree) {
    TreeKitColumn columns[2] = {};
    columns[0].width = kTreeColumnWidth;
    columns[1].width = kTreeColumnWidth;
    tree.SendMessage(TKM_DEFINECOLUMNS, 2, LPARAM(columns));
}

void* ItemData(const TSftTree& tree, int item) {
    return reinterpret_cast<void*>(tree.SendMessage(TKM_GETROWDATA, WPARAM(item)));
}

void SetItemText(TSftTree& tree, int item, int column, const char* text) {
    // The text column is a state of the control, not an argument of TKM_SETTEXT. It goes back to 0
    // afterwards so that later text calls reach the first column again.
    tree.SetTextColumn(column);
    tree.SendMessage(TKM_SETTEXT, WPARAM(item), LPARAM(text));
    tree.SetTextColumn(0);
}

void ExpandItem(TSftTree& tree, int item, bool expand) {
    // The high bit of GetKeyState is set while the key is down. The low word of the message's
    // parameter carries expand or collapse, the high word whether the whole branch follows.
    const bool branch = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    tree.SendMessage(TKM_EXPAND, WPARAM(item), MAKELPARAM(expand ? 1 : 0, branch ? 1 : 0));
}

void ToggleItem(TSftTree& tree, int item) {
    ExpandItem(tree, item, tree.SendMessage(TKM_ISEXPANDED, WPARAM(item)) == 0);
}

void SelectItem(TSftTree& tree, int item) {
    tree.SendMessage(TKM_SETCARET, WPARAM(item));
    tree.SendMessage(TKM_SETSELECTEDROW, WPARAM(item));
    tree.SendMessage(TKM_SHOWROW, WPARAM(item));
}

int SelectedItem(const TSftTree& tree) {
    return int(tree.SendMessage(TKM_GETSELECTEDROW));
}

int NodePicture(VXFormBase* node) {
    // The first family that matches wins. IsKind is false for a null node, which therefore ends
    // with kPictureOtherNode.
    if (IsKind(node, ClassId::VDatum)) return kPictureDatum;
    if (IsKind(node, ClassId::VProjection)) return kPictureProjection;
    if (IsKind(node, ClassId::VTransform)) return kPicturePlane;
    return kPictureOtherNode;
}

int SequencePicture(VTransformSequence* sequence) {
    // A null sequence counts as one without nodes, so the empty place that SequenceIterator lists
    // as WGS84 gets the geographic picture.
    const uint16_t count = sequence ? sequence->NodeCount() : 0;
    if (count == 0) return kPictureGeographic;
    // The count is at least 1 here, so the subtraction cannot wrap; with three nodes the last one
    // is node 2.
    VXFormBase* last = sequence->GetNode(static_cast<uint16_t>(count - 1));
    if (IsKind(last, ClassId::VTransform)) return kPicturePlane;
    if (IsKind(last, ClassId::VDatum)) return kPictureDatum;
    // The preset value makes a read that stores nothing end in the geographic picture.
    uint32_t output = xkNone;
    SvrGetPropValue(sequence, ClassId::VTransformSequence, SequenceProp::OutputSystem, &output);
    return output == xkGrid ? kPictureProjection : kPictureGeographic;
}

void NodeIterator::Visit(VXFormBase* node) {
    const std::string text = NodeCaption(node);
    const int item = AddTreeItem(tree_, text.c_str(), level_, index_, node);
    // Starting at index 4, three nodes land at 4, 5 and 6; without the step each would be inserted
    // before its predecessor and the order reversed. An index of -1 must stay as it is to go on
    // appending.
    if (index_ != -1) ++index_;
    SetItemPicture(tree_, item, NodePicture(node));
}

void SequenceIterator::Visit(VTransformSequence* sequence) {
    // A file's list may hold the geographic system itself as an empty place.
    const std::string name =
        sequence ? TextProperty(sequence, ClassId::VTransformSequence, SequenceProp::Name) : "WGS84";
    const int item = AddTreeItem(tree_, name.c_str(), level_, -1, sequence);
    SetItemPicture(tree_, item, SequencePicture(sequence));
    if (withNodes_ && sequence != nullptr) {
        // The sequence's row was just appended as the last one, so nodes appended now, one level
        // deeper, fall under it.
        NodeIterator nodes(tree_, level_ + 1);
        sequence->ForEachNode(&nodes);
    }
    // Collapses the row only after its nodes are in; Ctrl plays no part here, unlike in
    // ExpandItem.
    tree_.SendMessage(TKM_EXPAND, WPARAM(item), MAKELPARAM(0, 0));
}

int AddTwoColumnRow(TSftTree& tree, const std::string& label, const std::string& value) {
    const int item = AddTreeItem(tree, label.c_str(), 0, -1, nullptr);
    SetItemText(tree, item, 1, value.c_str());
    return item;
}

void PropIterator::Visit(VMetaClass* level, uint16_t index) {
    // The visitor already gets the declaring level and the index within it, so no flat index has
    // to be resolved.
    const NodeProperty property = {node_, level, index};
    AddTwoColumnRow(tree_, property.Label() + ":", PropertyText(property, units_, kPropertyTextSize));
}
