// The in-place editors of the tree grid: children of the tree placed over the current cell
// right of its label prefix. The edit box (STreeEditEdit, control id 20001) and the drop-down
// list (STreeEditCombo, 20002) want every key; their navigation keys post WM_TIMER to the tree
// with the code the tree grid turns into a move (0 Enter, 1 Tab, 2 Shift+Tab, 3 Up, 4 Down,
// 5 Left, 6 Right), and the tree commits the editor's text when it moves; Escape posts the
// grid's cancel message (the drop-down list closes its open list first).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TreeEditEditor {
public:
    virtual ~TreeEditEditor();
    HWND GetHandle() const { return window_; }
    // The text to commit, at most 80 characters: the edit's text or the list's selected item.
    virtual std::string GetCommitText() const = 0;
    // The keyboard focus back to the editor, its text all selected.
    virtual void TakeFocus();

protected:
    TreeEditEditor() = default;
    // Subclasses the window so that its keys reach OnKeyDown first.
    void Attach(HWND window, HWND tree);
    void PostCode(UINT code) const;
    void PostCancel() const;
    // True when the key was taken.
    virtual bool OnKeyDown(WPARAM key) = 0;
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    HWND tree_ = nullptr;
    WNDPROC previous_ = nullptr;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class STreeEditEdit final : public TreeEditEditor {
public:
    // One cell high at the rectangle, with the text all selected.
    STreeEditEdit(HWND tree, const RECT& place, const std::string& text, HFONT font);
    std::string GetCommitText() const override;
    void TakeFocus() override;

protected:
    bool OnKeyDown(WPARAM key) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class STreeEditCombo final : public TreeEditEditor {
public:
    // A drop-down list six cell heights high with the choices; the one equal to current is
    // selected.
    STreeEditCombo(HWND tree, const RECT& place, const std::vector<std::string>& choices,
                   const std::string& current, HFONT font);
    std::string GetCommitText() const override;

protected:
    bool OnKeyDown(WPARAM key) override;
};
