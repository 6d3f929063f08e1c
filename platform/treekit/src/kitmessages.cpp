// The kit's own messages (0x400 to 0x4FF), one handler per group. A message of that range
// that the kit does not define answers 0.
#include "treewindow.h"

#include <algorithm>
#include <string.h>

namespace treekit {

namespace {

// Answers messages by reading or changing the row model, the columns and the window's own state.
// KitMessage comes first: it refuses what is outside the range and passes the rest to the handler
// of its group, which casts wParam and lParam to what the message carries. Several changes clear
// layoutValid_, some also measured_, and ask for a repaint; code here that needs positions calls
// EnsureLayout before it reads them. A row of -1 stands for no row in some messages and for the
// reference bitmaps in others.
LRESULT CopyText(const std::string& text, LPARAM buffer) {
    // The ending zero is copied as well, so the buffer must hold one byte more than the answer:
    // "Plain" copies 6 bytes and answers 5. A null buffer just asks for the length.
    if (buffer) memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

int Alignment(int32_t value) {
    return value == TKA_CENTRE || value == TKA_RIGHT ? value : TKA_LEFT;
}

Column ColumnFromRecord(const TreeKitColumn& record) {
    Column column;
    // At most TREEKIT_TEXT_MAX characters are taken, so a longer title is cut and its ending zero
    // is not looked for beyond that. A null title gives an empty one; SetColumns puts the old
    // title back in that case.
    if (record.title) column.title.assign(record.title, strnlen(record.title, TREEKIT_TEXT_MAX));
    column.width = record.width;
    column.cellAlignment = Alignment(record.cellAlignment);
    column.headingAlignment = Alignment(record.headingAlignment);
    column.flags = record.flags;
    return column;
}

bool IsOption(UINT message) {
    switch (message) {
    case TKM_OPTION_43E:
    case TKM_OPTION_441:
    case TKM_OPTION_449:
    case TKM_OPTION_44B:
    case TKM_OPTION_45B:
    case TKM_OPTION_45D:
    case TKM_OPTION_45F:
    case TKM_OPTION_467:
        return true;
    }
    return false;
}

} // namespace

bool TreeWindow::KitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // WM_USER is 0x400. False leaves the result unset, for the caller to treat the message as not
    // the kit's.
    if (message < WM_USER || message > 0x4FF) return false;
    // A message must be listed here as well as in its group's handler: one that is missing here
    // falls to the default and answers 0.
    switch (message) {
    case TKM_ADDROW:
    case TKM_INSERTROW:
    case TKM_DELETEROW:
    case TKM_ROWCOUNT:
    case TKM_DELETEALL:
    case TKM_GETLEVEL:
    case TKM_SETLEVEL:
    case TKM_GETROWDATA:
    case TKM_SETROWDATA:
        *result = RowMessage(message, wParam, lParam);
        break;
    case TKM_GETPARENT:
    case TKM_GETCHILDCOUNT:
    case TKM_GETRELATIVE:
    case TKM_GETSIBLING:
        *result = StructureMessage(message, wParam, lParam);
        break;
    case TKM_SETTEXTCOLUMN:
    case TKM_GETTEXT:
    case TKM_SETTEXT:
    case TKM_GETHEADING:
    case TKM_FINDTEXT:
    case TKM_FINDDATA:
        *result = TextMessage(message, wParam, lParam);
        break;
    case TKM_ISEXPANDED:
    case TKM_EXPAND:
    case TKM_ISSHOWN:
    case TKM_SHOWROW:
        *result = ExpansionMessage(message, wParam, lParam);
        break;
    case TKM_GETCARET:
    case TKM_SETCARET:
    case TKM_GETSELECTEDROW:
    case TKM_SETSELECTEDROW:
    case TKM_ISSELECTED:
    case TKM_SELECTROW:
    case TKM_SELECTRANGE:
    case TKM_GETSELECTIONFLAGS:
    case TKM_GETCURRENTCOLUMN:
    case TKM_SETCURRENTCOLUMN:
    case TKM_SETCURRENTROW:
    case TKM_GETCURRENTROW:
        *result = SelectionMessage(message, wParam, lParam);
        break;
    case TKM_GETTOPROW:
    case TKM_SETTOPROW:
    case TKM_ROWFROMPOINT:
    case TKM_GETCELLRECT:
    case TKM_RELAYOUT:
    case TKM_HEADINGSSHOWN:
    case TKM_GETSTYLEFLAGS:
        *result = ViewMessage(message, wParam, lParam);
        break;
    case TKM_GETLABELBITMAP:
    case TKM_SETLABELBITMAP:
    case TKM_GETROWBITMAP:
    case TKM_SETROWBITMAP:
    case TKM_ROWBITMAPSSHOWN:
    case TKM_SETITEMBITMAPS:
        *result = BitmapMessage(message, wParam, lParam);
        break;
    case TKM_COLUMNCOUNT:
    case TKM_DEFINECOLUMNS:
    case TKM_GETCOLUMNS:
    case TKM_SETCOLUMNS:
    case TKM_GETOPTIMALWIDTH:
    case TKM_FITCOLUMN:
        *result = ColumnMessage(message, wParam, lParam);
        break;
    case TKM_SETCELLINFO:
    case TKM_GETCELLINFO:
    case TKM_GETCOLORS:
    case TKM_SETCOLORS:
    case TKM_APPLYCOLORS:
    case TKM_SETITEMFONT:
    case TKM_SETHEADINGFONT:
    case TKM_GETNOTIFYRECORD:
        *result = LookMessage(message, wParam, lParam);
        break;
    default:
        if (IsOption(message)) {
            // One entry per message: the first call adds it and later calls replace its value, so
            // options_ does not grow with repeated calls.
            auto option =
                std::find_if(options_.begin(), options_.end(),
                             [&](const std::pair<UINT, WPARAM>& kept) { return kept.first == message; });
            if (option == options_.end())
                options_.emplace_back(message, wParam);
            else
                option->second = wParam;
            *result = 1;
        } else {
            *result = 0;
        }
    }
    return true;
}

LRESULT TreeWindow::RowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int row = static_cast<int>(wParam);
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
    case TKM_ADDROW:
        return InsertRow(-1, text);
    case TKM_INSERTROW:
        return InsertRow(row, text);
    case TKM_DELETEROW:
        return DeleteBranch(row) ? 1 : 0;
    case TKM_ROWCOUNT:
        return model_.Count();
    case TKM_DELETEALL:
        DeleteAll();
        return 1;
    case TKM_GETLEVEL:
        // -1 for a bad row, because 0 is a level a row can have.
        return model_.Valid(row) ? model_.At(row).level : -1;
    case TKM_SETLEVEL:
        if (!model_.Valid(row) || lParam < 0 || lParam > TREEKIT_LEVEL_MAX) return 0;
        model_.SetLevel(row, static_cast<int>(lParam));
        layoutValid_ = false;
        Invalidate();
        return 1;
    case TKM_GETROWDATA:
        return model_.Valid(row) ? model_.At(row).data : 0;
    case TKM_SETROWDATA:
        if (!model_.Valid(row)) return 0;
        // The swap stores the new value and leaves the old one in lParam to be answered: data 5
        // set to 9 answers 5. As with TKM_GETROWDATA, 0 may also mean a bad row.
        std::swap(model_.At(row).data, lParam);
        return lParam;
    }
    return 0;
}

LRESULT TreeWindow::StructureMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int row = static_cast<int>(wParam);
    // A bad row has no children, hence 0 for the count; the other answers are row numbers, where 0
    // is a row, so they use -1.
    if (!model_.Valid(row)) return message == TKM_GETCHILDCOUNT ? 0 : -1;
    switch (message) {
    case TKM_GETPARENT:
        return model_.Parent(row);
    case TKM_GETCHILDCOUNT:
        return model_.ChildCount(row);
    }
    // TKM_GETRELATIVE and TKM_GETSIBLING both arrive here and get the same treatment: lParam alone
    // picks the relation.
    switch (lParam) {
    case TKR_FIRSTCHILD:
        return model_.FirstChild(row);
    case TKR_ENDOFBRANCH:
        return model_.EndOfBranch(row);
    case TKR_NEXTSIBLING:
        return model_.NextSibling(row);
    }
    return -1;
}

LRESULT TreeWindow::TextMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int row = static_cast<int>(wParam);
    switch (message) {
    case TKM_SETTEXTCOLUMN:
        if (row < 0 || row >= static_cast<int>(columns_.size())) return -1;
        // Sets the column that the text, heading and find messages after it work on, until it is
        // set again or DefineColumns leaves too few columns for it.
        textColumn_ = row;
        return row;
    case TKM_GETTEXT:
        return model_.Valid(row) ? CopyText(model_.Text(row, textColumn_), lParam) : -1;
    case TKM_SETTEXT:
        if (!model_.Valid(row)) return 0;
        model_.SetText(row, textColumn_, reinterpret_cast<const char*>(lParam));
        Invalidate();
        return 1;
    case TKM_GETHEADING:
        return CopyText(columns_[textColumn_].title, lParam);
    case TKM_FINDTEXT:
        return model_.FindText(row, textColumn_, reinterpret_cast<const char*>(lParam));
    case TKM_FINDDATA:
        return model_.FindData(row, lParam);
    }
    return 0;
}

LRESULT TreeWindow::ExpansionMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int row = static_cast<int>(wParam);
    if (!model_.Valid(row)) return 0;
    switch (message) {
    case TKM_ISEXPANDED:
        return model_.At(row).expanded ? 1 : 0;
    case TKM_EXPAND:
        // lParam packs two yes/no values: 0x00000001 passes true and false, 0x00010001 passes true
        // twice.
        Expand(row, LOWORD(lParam) != 0, HIWORD(lParam) != 0);
        return 1;
    case TKM_ISSHOWN:
        return model_.IsShown(row) ? 1 : 0;
    case TKM_SHOWROW:
        // Expands the rows above this one in the tree, climbing from parent to parent until Parent
        // answers a negative number. The row itself keeps its state.
        for (int above = model_.Parent(row); above >= 0; above = model_.Parent(above))
            model_.SetExpanded(above, true);
        layoutValid_ = false;
        ScrollRowIntoView(row);
        Invalidate();
        return 1;
    }
    return 0;
}

LRESULT TreeWindow::SelectionMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int row = static_cast<int>(wParam);
    // -1 means no row; the setters that use this accept it to clear what they set.
    bool rowOrNone = row == -1 || model_.Valid(row);
    int count = model_.Count();
    switch (message) {
    case TKM_GETCARET:
        return caret_;
    case TKM_SETCARET:
        if (!rowOrNone) return 0;
        // Caret, selection, anchor and current row are kept apart: setting one by message leaves
        // the others, except that TKM_SETSELECTEDROW also moves the anchor.
        caret_ = row;
        ScrollRowIntoView(row);
        Invalidate();
        return 1;
    case TKM_GETSELECTEDROW:
        return model_.FirstSelected();
    case TKM_SETSELECTEDROW:
        if (!rowOrNone) return 0;
        model_.SelectOnly(row);
        anchor_ = row;
        Invalidate();
        return 1;
    case TKM_ISSELECTED:
        return model_.Valid(row) && model_.At(row).selected ? 1 : 0;
    case TKM_SELECTROW: {
        bool select = wParam != 0;
        // Here wParam says select or deselect and lParam is the row, so row is read anew.
        row = static_cast<int>(lParam);
        if (row == -1) {
            if (select && !MultiSelect()) return 0;
            model_.SetSelected(0, count - 1, select);
        } else if (!model_.Valid(row)) {
            return 0;
        } else if (select && !MultiSelect()) {
            model_.SelectOnly(row);
        } else {
            model_.SetSelected(row, row, select);
        }
        Invalidate();
        return 1;
    }
    case TKM_SELECTRANGE: {
        bool select = wParam != 0;
        // Rows come as 16-bit words, so 65535 is the highest that can be named and -1 cannot be
        // passed.
        int first = LOWORD(lParam), last = HIWORD(lParam);
        if (first > last) std::swap(first, last);
        if (first >= count) return 0;
        // A range that starts within the rows is cut at the last one: with 10 rows, 8 to 20
        // selects 8 and 9, while 12 to 20 is refused above. For single selection 9 to 20 becomes
        // the one row 9 and is accepted.
        last = std::min(last, count - 1);
        if (select && !MultiSelect()) {
            if (first != last) return 0;
            model_.SelectOnly(first);
        } else {
            model_.SetSelected(first, last, select);
        }
        Invalidate();
        return 1;
    }
    case TKM_GETSELECTIONFLAGS: {
        int selected = model_.SelectedCount();
        return (selected > 0 ? TKSF_ANY : 0) | (selected > 1 ? TKSF_SEVERAL : 0);
    }
    case TKM_GETCURRENTCOLUMN:
        return currentColumn_;
    case TKM_SETCURRENTCOLUMN:
        if (row < 0 || row >= static_cast<int>(columns_.size())) return 0;
        currentColumn_ = row;
        ScrollColumnIntoView(row);
        Invalidate();
        return 1;
    case TKM_SETCURRENTROW:
        if (!rowOrNone) return 0;
        currentRow_ = row;
        ScrollRowIntoView(row);
        ScrollColumnIntoView(currentColumn_);
        Invalidate();
        return 1;
    case TKM_GETCURRENTROW:
        return currentRow_;
    }
    return 0;
}

LRESULT TreeWindow::ViewMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int row = static_cast<int>(wParam);
    switch (message) {
    case TKM_GETTOPROW: {
        EnsureLayout();
        const std::vector<int>& shown = model_.ShownRows();
        // top_ counts shown rows, not rows of the model: with rows 0, 3 and 4 shown and top_ 1 the
        // answer is 3. With none shown it is -1.
        return top_ < static_cast<int>(shown.size()) ? shown[top_] : -1;
    }
    case TKM_SETTOPROW:
        if (!model_.IsShown(row)) return 0;
        EnsureLayout();
        SetTop(model_.ShownIndex(row));
        return 1;
    case TKM_ROWFROMPOINT: {
        // The words are made signed, as a point left of or above the window has negative
        // coordinates: 0xFFFB is -5, not 65531.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        Hit hit = HitTest(point);
        return hit.part == Part::None || hit.part == Part::Heading || hit.part == Part::Divider ? -1
                                                                                                : hit.row;
    }
    case TKM_GETCELLRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !model_.IsShown(row)) return 0;
        // The rectangle is read before it is written: on entry its left field holds the column
        // asked for.
        int column = rect->left;
        if (column < 0 || column >= static_cast<int>(columns_.size())) return 0;
        EnsureLayout();
        *rect = Geometry(row, column).text;
        return 1;
    }
    case TKM_RELAYOUT:
        RemeasureContent();
        measured_ = false;
        layoutValid_ = false;
        EnsureLayout();
        Invalidate();
        return 1;
    case TKM_HEADINGSSHOWN:
        return HeadingsShown() ? 1 : 0;
    case TKM_GETSTYLEFLAGS:
        return GetWindowLongA(window_, GWL_STYLE) & 0xFFFF;
    }
    return 0;
}

LRESULT TreeWindow::BitmapMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int row = static_cast<int>(wParam);
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(lParam);
    switch (message) {
    case TKM_GETLABELBITMAP:
        if (row == -1) return reinterpret_cast<LRESULT>(referenceLabelBitmap_);
        return model_.Valid(row) ? reinterpret_cast<LRESULT>(model_.At(row).labelBitmap) : 0;
    case TKM_GETROWBITMAP:
        if (row == -1) return reinterpret_cast<LRESULT>(referenceRowBitmap_);
        return model_.Valid(row) ? reinterpret_cast<LRESULT>(model_.At(row).rowBitmap) : 0;
    case TKM_SETLABELBITMAP:
    case TKM_SETROWBITMAP: {
        bool label = message == TKM_SETLABELBITMAP;
        if (row == -1)
            (label ? referenceLabelBitmap_ : referenceRowBitmap_) = bitmap;
        else if (model_.Valid(row))
            (label ? model_.At(row).labelBitmap : model_.At(row).rowBitmap) = bitmap;
        else
            return 0;
        NoteBitmap(bitmap);
        Invalidate();
        return 1;
    }
    case TKM_ROWBITMAPSSHOWN:
        if (referenceRowBitmap_) return 1;
        for (int r = 0; r < model_.Count(); ++r)
            if (model_.At(r).rowBitmap) return 1;
        return 0;
    case TKM_SETITEMBITMAPS: {
        const HBITMAP* bitmaps = reinterpret_cast<const HBITMAP*>(lParam);
        // Tells a null array, which takes the bitmaps away, from an array of three null handles,
        // which counts as set.
        itemBitmapsSet_ = bitmaps != nullptr;
        for (int i = 0; i < 3; ++i) {
            itemBitmaps_[i] = bitmaps ? bitmaps[i] : nullptr;
            NoteBitmap(itemBitmaps_[i]);
        }
        measured_ = false;
        layoutValid_ = false;
        Invalidate();
        return 1;
    }
    }
    return 0;
}

LRESULT TreeWindow::ColumnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int count = static_cast<int>(wParam);
    int columns = static_cast<int>(columns_.size());
    switch (message) {
    case TKM_COLUMNCOUNT:
        return columns;
    case TKM_DEFINECOLUMNS:
        if (count < 1 || count > TREEKIT_COLUMN_MAX || !lParam) return 0;
        DefineColumns(count, reinterpret_cast<const TreeKitColumn*>(lParam));
        return 1;
    case TKM_GETCOLUMNS:
        // The array must hold a record per column; a null lParam just asks how many that is.
        if (TreeKitColumn* records = reinterpret_cast<TreeKitColumn*>(lParam)) {
            for (int c = 0; c < columns; ++c) {
                records[c] = TreeKitColumn();
                records[c].width = columns_[c].width;
                records[c].cellAlignment = columns_[c].cellAlignment;
                records[c].headingAlignment = columns_[c].headingAlignment;
                // This points into the column's own string, so it holds until the column is
                // changed or replaced; a caller that keeps the title must copy it.
                records[c].title = columns_[c].title.c_str();
                records[c].flags = columns_[c].flags;
            }
        }
        return columns;
    case TKM_SETCOLUMNS:
        if (count < 0 || !lParam) return 0;
        return SetColumns(count, reinterpret_cast<const TreeKitColumn*>(lParam));
    case TKM_GETOPTIMALWIDTH:
        return count >= 0 && count < columns ? OptimalWidth(count) : -1;
    case TKM_FITCOLUMN:
        // For this message and TKM_GETOPTIMALWIDTH wParam is a column, not a count; here -1 goes
        // through all the columns.
        if (count == -1) {
            for (int c = 0; c < columns; ++c)
                FitColumn(c);
        } else if (count >= 0 && count < columns) {
            FitColumn(count);
        } else {
            return 0;
        }
        layoutValid_ = false;
        Invalidate();
        return 1;
    }
    return 0;
}

void TreeWindow::DefineColumns(int count, const TreeKitColumn* records) {
    columns_.clear();
    for (int c = 0; c < count; ++c)
        columns_.push_back(ColumnFromRecord(records[c]));
    // CellInfoMessage indexes this by column, so it must have as many entries as columns_. Bitmaps
    // of the column numbers that remain are kept.
    referenceCellBitmaps_.resize(count);
    // With textColumn_ 4 and 3 new columns it goes back to 0; left alone, it would index past the
    // end in TKM_GETHEADING.
    if (textColumn_ >= count) textColumn_ = 0;
    currentColumn_ = ClampedColumn(currentColumn_);
    measured_ = false;
    layoutValid_ = false;
    Invalidate();
}

int TreeWindow::SetColumns(int count, const TreeKitColumn* records) {
    // Changes existing columns and adds none: 5 records for 3 columns change 3, and that number is
    // the answer.
    int changed = std::min(count, static_cast<int>(columns_.size()));
    for (int c = 0; c < changed; ++c) {
        // A title read back with TKM_GETCOLUMNS points into the column itself.
        Column updated = ColumnFromRecord(records[c]);
        // A null title keeps the old one, so a caller can change widths without sending the titles
        // again.
        if (!records[c].title) updated.title = columns_[c].title;
        columns_[c] = std::move(updated);
    }
    measured_ = false;
    layoutValid_ = false;
    Invalidate();
    return changed;
}

void TreeWindow::FitColumn(int column) {
    // A last column with a negative width is left as it is: with widths 80, 60 and -1, fitting all
    // measures the first two and keeps -1. The caller marks the layout stale.
    bool filling = column == static_cast<int>(columns_.size()) - 1 && columns_[column].width < 0;
    if (!filling) columns_[column].width = OptimalWidth(column);
}

LRESULT TreeWindow::LookMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TKM_SETCELLINFO:
    case TKM_GETCELLINFO:
        return CellInfoMessage(message, reinterpret_cast<TreeKitCellInfo*>(lParam));
    case TKM_GETCOLORS:
        if (!lParam) return 0;
        *reinterpret_cast<TreeKitColors*>(lParam) = colours_;
        return 1;
    case TKM_SETCOLORS:
        if (!lParam) return 0;
        colours_ = *reinterpret_cast<const TreeKitColors*>(lParam);
        Invalidate();
        return 1;
    case TKM_APPLYCOLORS:
        Invalidate();
        return 1;
    case TKM_SETITEMFONT:
    case TKM_SETHEADINGFONT:
        (message == TKM_SETITEMFONT ? itemFont_ : headingFont_) = reinterpret_cast<HFONT>(wParam);
        measured_ = false;
        layoutValid_ = false;
        // The redraw flag is as in WM_SETFONT: with 0 the new font is stored but no repaint is
        // asked for here.
        if (LOWORD(lParam)) Invalidate();
        return 1;
    case TKM_GETNOTIFYRECORD:
        return reinterpret_cast<LRESULT>(&record_);
    }
    return 0;
}

LRESULT TreeWindow::CellInfoMessage(UINT message, TreeKitCellInfo* info) {
    if (!info) return 0;
    int row = info->row, column = info->column;
    int columns = static_cast<int>(columns_.size());
    // Row -1 addresses the reference bitmaps and column -1 the whole row; with both at -1 the
    // single referenceCellBitmapAll_ is meant.
    if (column < -1 || column >= columns || (row != -1 && !model_.Valid(row))) return 0;
    if (message == TKM_GETCELLINFO) {
        // For row -1 just the bitmap is kept, so colours and font answer the defaults of a new
        // CellStyle.
        CellStyle style;
        if (row == -1)
            style.bitmap = column == -1 ? referenceCellBitmapAll_ : referenceCellBitmaps_[column];
        else
            style = column == -1 ? model_.At(row).whole : model_.Cell(row, column);
        info->background = style.background;
        info->text = style.text;
        info->bitmap = style.bitmap;
        info->font = style.font;
        return 1;
    }
    if (row == -1) {
        (column == -1 ? referenceCellBitmapAll_ : referenceCellBitmaps_[column]) = info->bitmap;
    } else {
        // All four fields are replaced together; to change one, a caller reads the cell with
        // TKM_GETCELLINFO first and sends the rest back.
        CellStyle style;
        style.background = info->background;
        style.text = info->text;
        style.bitmap = info->bitmap;
        style.font = info->font;
        if (column == -1)
            model_.At(row).whole = style;
        else
            model_.SetCell(row, column, style);
        NoteFont(info->font);
    }
    NoteBitmap(info->bitmap);
    Invalidate();
    return 1;
}

} // namespace treekit
