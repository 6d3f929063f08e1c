// The test class server's view class: derived from the utility library's public view base.
#pragma once

#include "apptools/view.h"

namespace apptest {
constexpr uint32_t kTestViewClass = 0x6F00;
constexpr char kTestViewTitle[] = "Test View";
} // namespace apptest

// Slot order: VView's, then Impl.
class VTestView : public VView {
public:
    virtual VObject* Impl() = 0;
};
