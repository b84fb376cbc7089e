#pragma once
// Choosing the printer of the protocol: the printer list of the export form
// (from the installed printers or the registry's device list), the user's
// choice, and setting the chosen device up for the protocol layout.
#include "common/error_reporter.h"
#include "component/shared_state.h"
#include "protocol/run_state.h"
#include "protocol/print_surface.h"
#include "ui/font_list.h"
#include "ui/registry.h"

#include <cstdint>
#include <string>

namespace zelsap {

// The installed printers and which of them is current.
class PrinterCollection {
public:
    virtual ~PrinterCollection() = default;
    virtual int count() const = 0;
    // Device name by position 0 .. count()-1; error 9 outside.
    virtual std::string deviceName(int position) const = 0;
    // Name of the current printer ("" when there is none).
    virtual std::string currentDeviceName() const = 0;
    // Makes the printer at the position current; error 9 outside.
    virtual void setCurrent(int position) = 0;
};

// The combo box cmbPrinter as the printer procedures see it: entries with
// a text and a number (item data), and an editable text shown in the box.
class PrinterComboBox {
public:
    virtual ~PrinterComboBox() = default;
    virtual void AddItem(const std::string& text) = 0;
    virtual int ListCount() const = 0;
    virtual std::string List(int index) const = 0;
    // Index of the entry added last (-1 before the first).
    virtual int NewIndex() const = 0;
    virtual std::int32_t ItemData(int index) const = 0;
    virtual void setItemData(int index, std::int32_t data) = 0;
    // The chosen entry, -1 for none.
    virtual int ListIndex() const = 0;
    virtual void setListIndex(int index) = 0;
    virtual std::string Text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

// A combo box without a window.
class PlainPrinterComboBox : public PrinterComboBox {
public:
    struct Entry {
        std::string text;
        std::int32_t itemData = 0;
    };

    void AddItem(const std::string& text) override;
    int ListCount() const override { return static_cast<int>(entries_.size()); }
    std::string List(int index) const override;
    int NewIndex() const override { return newIndex_; }
    std::int32_t ItemData(int index) const override;
    void setItemData(int index, std::int32_t data) override;
    int ListIndex() const override { return listIndex_; }
    void setListIndex(int index) override;
    std::string Text() const override { return text_; }
    void setText(const std::string& text) override;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    const Entry& entry(int index) const;

    std::vector<Entry> entries_;
    int newIndex_ = -1;
    int listIndex_ = -1;
    std::string text_;
};

// A registry entry as RegWertLesen returns it.
struct RegistryEntry {
    std::string name;
    std::string data;  // "Not Found" ends an enumeration
};

inline constexpr const char* RegistryNotFound = "Not Found";
inline constexpr const char* DevicesKeyNt = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Devices";
inline constexpr const char* DevicesKey95 = "Software\\Microsoft\\Windows 95\\CurrentVersion\\Devices";

class PrinterSelection {
public:
    // `component` names the component in error locations ("rdnZELSAP").
    PrinterSelection(PrinterCollection& printers, const Registry& registry,
                     ErrorReporter& reporter, std::string component = "rdnZELSAP");

    // Fills the list from the installed printers, or from the registry's
    // device list when call parameter 55 is 1; the box then shows the
    // current printer's name, listed or not.
    void DruckerListeFuellen(PrinterComboBox& combo, const CallParameter& parameter);
    void DruckerAusRegistry(PrinterComboBox& combo, const CallParameter& parameter);
    RegistryEntry RegWertLesen(RegistryRoot root, const std::string& keyPath, std::int32_t index) const;
    // Makes the printer at the chosen entry's item data current; errors are
    // reported under "<komponente>, in cmbPrinter_Click".
    void cmbPrinter_Click(const PrinterComboBox& combo);

private:
    PrinterCollection& printers_;
    const Registry& registry_;
    ErrorReporter& reporter_;
    std::string component_;
};

// Writes the installed printers into both registry device lists, in the
// order of the collection, so that a position in the registry list is the
// same printer's position in the collection (the item data of a registry
// entry is used as a collection position).
void registerPrinterDevices(MemoryRegistry& registry, const PrinterCollection& printers);

// Sets the surface up for the protocol: upright page, millimetres, base
// font ("Arial Narrow" when the screen lists it, else "Times New Roman")
// at 9 pt, origin 9 mm in and one line + 1 mm down, line height measured,
// CurrentY just past the page limit held at that moment. Errors are
// reported under "<komponente>, in PrinterInitialisieren".
void PrinterInitialisieren(PrintSurface& surface, RunState& state, const FontList& fonts,
                           ErrorReporter& reporter, const std::string& component = "rdnZELSAP");

} // namespace zelsap
