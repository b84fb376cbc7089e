/*
 * Fills the printer combo box either from the installed printers or from a registry device list,
 * and turns the chosen entry's item data back into a printer position. It also sets a print
 * surface up for the protocol layout. In both lists an entry's item data is used as a collection
 * position, so registerPrinterDevices writes the registry lists in collection order.
 */
#include "protocol/printer_selection.h"

#include "values/format.h"
#include "values/runtime_error.h"

#include <utility>

namespace zelsap {

namespace {

// Parameter = n as the original compares it: Empty counts as 0, Null is
// never equal, numbers and numeric texts by value.
bool parameterIs(const Variant& value, int n)
{
    if (value.isNull())
        return false;
    if (value.isEmpty())
        return n == 0;
    return value.asDouble() == n;
}

// The registry's enumeration buffers hold 2048 characters each.
constexpr std::size_t RegBufferLength = 2048;

} // namespace

PrinterSelection::PrinterSelection(PrinterCollection& printers, const Registry& registry,
                                   ErrorReporter& reporter, std::string component)
    : printers_(printers), registry_(registry), reporter_(reporter), component_(std::move(component))
{
}

void PrinterSelection::DruckerListeFuellen(PrinterComboBox& combo, const CallParameter& parameter)
{
    if (parameterIs(parameter[55], 1)) {
        DruckerAusRegistry(combo, parameter);
        return;
    }
    const std::string current = printers_.currentDeviceName();
    for (int i = 0; i < printers_.count(); ++i) {
        combo.AddItem(printers_.deviceName(i));
        // The item data is the collection position, which cmbPrinter_Click passes to setCurrent.
        combo.setItemData(combo.NewIndex(), i);
    }
    // Set after filling, so the box shows the current printer's name even when no entry carries
    // it.
    combo.setText(current);
}

void PrinterSelection::DruckerAusRegistry(PrinterComboBox& combo, const CallParameter& parameter)
{
    std::string path;
    // Parameter 58 picks the key: 2 the NT device list, 1 the 95 one.
    if (parameterIs(parameter[58], 2))
        path = DevicesKeyNt;
    else if (parameterIs(parameter[58], 1))
        path = DevicesKey95;

    const std::string current = printers_.currentDeviceName();
    std::int32_t index = 0;
    RegistryEntry entry = RegWertLesen(RegistryRoot::CurrentUser, path, index);
    // Values are read by rising index until RegWertLesen gives the "Not Found" data; each value's
    // index becomes its item data.
    while (entry.data != RegistryNotFound) {
        combo.AddItem(entry.name);
        combo.setItemData(combo.NewIndex(), index);
        ++index;
        entry = RegWertLesen(RegistryRoot::CurrentUser, path, index);
    }
    combo.setText(current);
}

RegistryEntry PrinterSelection::RegWertLesen(RegistryRoot root, const std::string& keyPath,
                                             std::int32_t index) const
{
    RegistryEntry entry{std::string(), RegistryNotFound};
    if (index < 0)
        return entry;
    auto value = registry_.enumValue(root, keyPath, static_cast<std::uint32_t>(index));
    // A name or data that does not fit the buffers fails like a missing value.
    if (!value || value->name.size() >= RegBufferLength || value->data.size() > RegBufferLength)
        return entry;

    entry.name = value->name;
    if (value->type == RegDword) {
        long long number = 0;
        // DWORD data is read little-endian from at most its first four bytes and formatted with at
        // least three digits: bytes 5,0,0,0 give 5 and the text "005".
        for (std::size_t i = 0; i < 4 && i < value->data.size(); ++i)
            number |= static_cast<long long>(value->data[i]) << (8 * i);
        entry.data = Format(number, "000");
    } else {
        // The data ends with its closing zero; a value stored without any
        // data gives an empty text.
        std::size_t length = value->data.empty() ? 0 : value->data.size() - 1;
        entry.data.assign(value->data.begin(), value->data.begin() + static_cast<long>(length));
    }
    return entry;
}

void PrinterSelection::cmbPrinter_Click(const PrinterComboBox& combo)
{
    Procedure procedure(reporter_, component_ + ", in cmbPrinter_Click");
    // With PlainPrinterComboBox, nothing chosen (list index -1) makes ItemData raise error 381
    // inside this step.
    procedure.step([&] { printers_.setCurrent(combo.ItemData(combo.ListIndex())); });
}

void registerPrinterDevices(MemoryRegistry& registry, const PrinterCollection& printers)
{
    for (int i = 0; i < printers.count(); ++i) {
        // Position 3 gives the port text "winspool,Ne03:"; each device name becomes a value name
        // with its port as data, under both device keys.
        const std::string port = "winspool,Ne" + Format(static_cast<long long>(i), "00") + ":";
        for (const char* key : {DevicesKeyNt, DevicesKey95})
            registry.setString(RegistryRoot::CurrentUser, key, printers.deviceName(i), port);
    }
}

void PrinterInitialisieren(PrintSurface& surface, RunState& state, const FontList& fonts,
                           ErrorReporter& reporter, const std::string& component)
{
    Procedure p(reporter, component + ", in PrinterInitialisieren");
    p.step([&] { surface.setOrientation(PrintSurface::OrientationPortrait); });
    // The scale mode is set before ScaleLeft and ScaleTop because setting it resets both to 0.
    p.step([&] { surface.setScaleMode(PrintSurface::ScaleMillimetres); });
    p.step([&] { surface.setFontName("Times New Roman"); });
    p.step([&] {
        for (const auto& name : fonts.fontNames()) {
            if (name == "Arial Narrow") {
                surface.setFontName("Arial Narrow");
                break;
            }
        }
    });
    p.step([&] { surface.setFontSize(9); });
    p.step([&] { surface.setScaleLeft(-9); });
    // Measured after the 9 pt size is set, so the line height is that of the base font.
    p.step([&] { state.gLinesHeight = Currency::fromDouble(surface.textHeight("A")); });
    // A 3.50 mm line height gives ScaleTop -4.50, placing user y 0 that far below the top of the
    // printable area.
    p.step([&] { surface.setScaleTop(-(state.gLinesHeight + Currency::fromUnits(1)).toDouble()); });
    // CurrentY starts just beyond the page limit, so the first line printed already lies past it.
    p.step([&] { surface.setCurrentY((state.gPagesLimit + Currency::fromUnits(1)).toDouble()); });
}

} // namespace zelsap
