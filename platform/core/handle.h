#pragma once

#include <memory>

namespace engine {

// Base of everything a handle can point at. The shared cell outlives the
// object and is cleared in the destructor, so handles test empty afterwards.
class Tracked {
public:
    Tracked() : cell_(std::make_shared<Tracked*>(this)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { *cell_ = nullptr; }

    const std::shared_ptr<Tracked*>& trackingCell() const { return cell_; }

private:
    std::shared_ptr<Tracked*> cell_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) cell_ = static_cast<const Tracked*>(target)->trackingCell();
    }
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : cell_(other.cell()) {}

    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    const std::shared_ptr<Tracked*>& cell() const { return cell_; }
    // Used by casts between handle types; the caller knows the dynamic type.
    static Handle fromCell(std::shared_ptr<Tracked*> c) {
        Handle h;
        h.cell_ = std::move(c);
        return h;
    }

private:
    std::shared_ptr<Tracked*> cell_;
};

}  // namespace engine
