// TGadgetList: gadgets kept outside any gadget window, in order (a status bar's gadgets that
// make room for something else, say). The list owns the gadgets it holds.
#pragma once

#include <vector>

#include "winlib/gadgets.h"

class TGadgetList {
public:
    TGadgetList() = default;
    ~TGadgetList() {
        for (TGadget* gadget : gadgets_)
            delete gadget;
    }
    TGadgetList(const TGadgetList&) = delete;
    TGadgetList& operator=(const TGadgetList&) = delete;

    // Appends a gadget taken out of its window.
    void Append(TGadget* gadget) {
        if (gadget) gadgets_.push_back(gadget);
    }
    // Hands every gadget over to the caller, in order; the list is empty afterwards.
    std::vector<TGadget*> TakeAll() {
        std::vector<TGadget*> taken;
        taken.swap(gadgets_);
        return taken;
    }
    const std::vector<TGadget*>& Gadgets() const { return gadgets_; }

private:
    std::vector<TGadget*> gadgets_;
};
