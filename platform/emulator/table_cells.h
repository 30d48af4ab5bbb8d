#pragma once
// The values written to or preset in the cells of the device tables, by (table, row, field): a
// sorted map that counts its changes, so that what a reader derives from the cells (the shape of
// a table only presets define) is kept until they change.

#include "common/kelvane_types.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace emu {

class TableCells {
public:
    using Key = std::tuple<int, int, int>;
    using Map = std::map<Key, kelvane::DriverVariant>;
    using const_iterator = Map::const_iterator;

    TableCells() = default;
    TableCells& operator=(Map cells)
    {
        cells_ = std::move(cells);
        ++changes_;
        return *this;
    }

    // The cell's value to write at once (the change is counted now: keep no reference).
    kelvane::DriverVariant& operator[](const Key& key)
    {
        ++changes_;
        return cells_[key];
    }
    const_iterator erase(const_iterator it)
    {
        ++changes_;
        return cells_.erase(it);
    }

    const_iterator find(const Key& key) const { return cells_.find(key); }
    const_iterator lower_bound(const Key& key) const { return cells_.lower_bound(key); }
    const kelvane::DriverVariant& at(const Key& key) const { return cells_.at(key); }
    const_iterator begin() const { return cells_.begin(); }
    const_iterator end() const { return cells_.end(); }
    size_t size() const { return cells_.size(); }

    // Grows with every change of the cells.
    uint64_t changes() const { return changes_; }

private:
    Map cells_;
    uint64_t changes_ = 0;
};

} // namespace emu
