// CViewList: the project's list of saved views (class 0x4344). It has no keys, so its table
// holds only the member ids and it is walked in object-id order.
#include "recschema/viewlist.h"

#include "documents/listclass.h"

namespace {

class CViewList final : public ListClass<CViewList, VViewList> {
public:
    explicit CViewList(bool) {}
};

SchemaClassRegistration gRegistration(BindingOf<CViewList>(ClassId::VViewList));

} // namespace
