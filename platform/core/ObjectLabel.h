#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

class Object;

// The name or the tag of an object. It reads as a std::string; assigning it keeps the world's
// lookups by name and tag current, so it is changed only by assignment (or clear and +=).
class ObjectLabel : public std::string {
public:
    ObjectLabel(Object& owner, std::string value) : std::string(std::move(value)), owner_(&owner) {}
    // A copy is a plain value that belongs to no object.
    ObjectLabel(const ObjectLabel& other) : std::string(other) {}
    ObjectLabel& operator=(const ObjectLabel& other) { return Assign(std::string(other)); }
    ObjectLabel& operator=(std::string value) { return Assign(std::move(value)); }
    ObjectLabel& operator=(const char* value) { return Assign(std::string(value)); }
    ObjectLabel& operator=(std::string_view value) { return Assign(std::string(value)); }
    ObjectLabel& operator+=(std::string_view more) { return Assign(str() + std::string(more)); }
    void clear() { Assign({}); }

    const std::string& str() const { return *this; }
    // Characters are read only: changing them in place would go past the lookups.
    const char& operator[](size_t i) const { return std::string::operator[](i); }
    const char& at(size_t i) const { return std::string::at(i); }
    const char& front() const { return std::string::front(); }
    const char& back() const { return std::string::back(); }
    const char* data() const { return std::string::data(); }
    const_iterator begin() const { return std::string::begin(); }
    const_iterator end() const { return std::string::end(); }

private:
    ObjectLabel& Assign(std::string value);
    using std::string::append;
    using std::string::assign;
    using std::string::erase;
    using std::string::insert;
    using std::string::pop_back;
    using std::string::push_back;
    using std::string::rbegin;
    using std::string::rend;
    using std::string::replace;
    using std::string::resize;
    using std::string::swap;

    Object* owner_ = nullptr;
};

// Test output prints a label as the text it holds.
void PrintTo(const ObjectLabel& label, std::ostream* out);

}  // namespace platform
