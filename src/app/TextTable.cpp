#include "app/TextTable.h"

#include <map>
#include <optional>

#include "engine/base/Files.h"
#include "engine/base/PropertyList.h"

namespace texttable {
namespace {

// Parsed text tables by resolved path (a failed one is remembered as empty), so that a lookup
// costs a search in the table and changing the resource root finds the other file.
std::map<std::string, std::optional<eng::PlistValue>>& tables() {
    static auto* kept = new std::map<std::string, std::optional<eng::PlistValue>>();
    return *kept;
}

}  // namespace

std::string get(const std::string& file, const std::string& key) {
    std::string path = eng::Files::instance().fullPath(file);
    if (path.empty()) return {};
    auto it = tables().find(path);
    if (it == tables().end()) {
        auto table = eng::loadPlist(file);
        if (table && !table->isDict()) table.reset();
        it = tables().emplace(path, std::move(table)).first;
    }
    return it->second ? (*it->second)[key].asString() : std::string();
}

void forget() { tables().clear(); }

}  // namespace texttable
