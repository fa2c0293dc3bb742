#pragma once
// The viewers of the open logs, in the order of the open-log list: element i
// is the viewer of entry i. It keeps nothing of its own, so it can never be
// out of step with the list (or with the file list, drawn from it too).
#include <cstddef>
#include <iterator>

#include "session/OpenLogs.h"

class TfrmView;

class ViewerList {
public:
    explicit ViewerList(const session::OpenLogs& logs) : logs_(logs) {}

    std::size_t size() const { return logs_.Count(); }
    bool empty() const { return logs_.Empty(); }
    TfrmView* operator[](std::size_t i) const;
    TfrmView* front() const { return (*this)[0]; }
    TfrmView* back() const { return (*this)[size() - 1]; }

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TfrmView*;
        using difference_type = std::ptrdiff_t;
        using pointer = TfrmView* const*;
        using reference = TfrmView*;

        iterator(const ViewerList& list, std::size_t i) : list_(&list), i_(i) {}
        TfrmView* operator*() const { return (*list_)[i_]; }
        iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const iterator& other) const { return i_ == other.i_; }
        bool operator!=(const iterator& other) const { return i_ != other.i_; }

    private:
        const ViewerList* list_;
        std::size_t i_;
    };
    iterator begin() const { return iterator(*this, 0); }
    iterator end() const { return iterator(*this, size()); }

private:
    const session::OpenLogs& logs_;
};
