#pragma once
// The sibling components of the host application (the error-message program,
// the client and item master-data programs, the selection program), created
// by name as the host would create a class. The host fills the registry with
// factories; a name without a factory behaves as a component that cannot be
// created (error 429).
#include "values/runtime_error.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zelsap {

inline constexpr std::int32_t CannotCreateObject = 429; // "Objekterstellung durch ActiveX-Komponente nicht möglich"

class SiblingComponent {
public:
    virtual ~SiblingComponent() = default;
};

class SiblingRegistry {
public:
    using Factory = std::function<std::unique_ptr<SiblingComponent>()>;

    // Names compare without regard to case, as class names do.
    void add(const std::string& name, Factory factory);
    void remove(const std::string& name);
    bool has(const std::string& name) const;

    // A new instance; error 429 when the name has no factory or the factory
    // gives none.
    std::unique_ptr<SiblingComponent> create(const std::string& name) const;

    // A new instance of the interface the caller needs; error 13 when the
    // component does not offer it.
    template <typename Interface>
    std::unique_ptr<Interface> createAs(const std::string& name) const
    {
        std::unique_ptr<SiblingComponent> object = create(name);
        auto* typed = dynamic_cast<Interface*>(object.get());
        if (!typed)
            throw RuntimeError(vb_error::TypeMismatch,
                               "Typen unverträglich: " + name + " bietet die erwartete Schnittstelle nicht an");
        object.release();
        return std::unique_ptr<Interface>(typed);
    }

private:
    static std::string key(const std::string& name);
    std::map<std::string, Factory> factories_;
};

} // namespace zelsap
