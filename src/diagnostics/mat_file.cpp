/*
 * Each saveMat packs its arguments into a Variable, and save does the rest: it settles the path,
 * gathers a row table into one column-ordered copy, and writes header, name and data in one call.
 * A vector skips the copy, because its elements are already in file order. Sizes and outer
 * pointers are checked before the dialog opens, but a null row is found only after it.
 */
#include "diagnostics/mat_file.h"

#include <bit>
#include <cstring>
#include <span>

#include "platform/allocation.h"
#include "platform/output_file.h"
#include "platform/save_dialog.h"

namespace tavrin {
namespace {

constexpr int succeeded = 0;
constexpr int failed = -1;
constexpr const char* askTheUser = "";

/// The file begins with this; the name and its NUL follow, then the data, column by column.
struct MatHeader {
    std::int32_t type;
    std::int32_t mrows;
    std::int32_t ncols;
    std::int32_t imagf;
    std::int32_t namlen;
};
static_assert(sizeof(MatHeader) == 20);
static_assert(std::endian::native == std::endian::little, "the type codes promise little-endian");

// The tens digit tells the element format, and a thousands digit of zero means little-endian,
// hence the assertion above. The last branch needs no test for uint16_t, as MatElement admits no
// other type.
template <class T>
constexpr std::int32_t typeCode() {
    if (std::same_as<T, double>) return 0;
    if (std::same_as<T, float>) return 10;
    if (std::same_as<T, std::int32_t>) return 20;
    return std::same_as<T, std::int16_t> ? 30 : 40;
}

/// The source of a dump: either elements that are already in file order, or a table of rows.
template <class T>
struct Variable {
    const char* name;
    int rows;
    int columns;
    const T* elements = nullptr;
    const T* const* rowTable = nullptr;

    std::int64_t count() const { return std::int64_t{rows} * columns; }

    // The count is formed in 64 bits, so it cannot wrap before it is compared. For double the
    // limit is 2147483647 / 8 = 268435455 elements, so 20000 by 20000 is refused. An empty
    // variable may have null data.
    bool isSound() const {
        constexpr std::int64_t largestCount = INT32_MAX / sizeof(T);
        return name && rows >= 0 && columns >= 0 && count() <= largestCount &&
               (count() == 0 || elements || rowTable);
    }
};

template <class T>
HeapArray<T> gatherByColumn(const Variable<T>& matrix) {
    HeapArray<T> gathered = tryAllocate<T>(matrix.count(), Contents::uninitialised);
    if (!gathered) return nullptr;
    for (int i = 0; i < matrix.rows && matrix.columns > 0; ++i) {
        const T* row = matrix.rowTable[i];
        if (!row) return nullptr;
        // With 2 rows and 3 columns, element (1, 2) goes to index 2 * 2 + 1 = 5. The int index
        // cannot overflow, since isSound has bounded the count.
        for (int j = 0; j < matrix.columns; ++j) gathered[j * matrix.rows + i] = row[j];
    }
    return gathered;
}

template <class T>
int save(const Variable<T>& variable, const char* fileName) {
    if (!variable.isSound() || !fileName) return failed;

    const std::optional<std::string> path = *fileName ? fileName : askForSavePath("*.mat");
    // No path means that the user cancelled, which counts as success.
    if (!path) return succeeded;

    // Declared at this level because data may point into it until the write is done.
    HeapArray<T> gathered;
    if (variable.rowTable) {
        gathered = gatherByColumn(variable);
        if (!gathered) return failed;
    }

    // The NUL counts towards namlen: a name of one letter gives 2, and the data then begins at
    // byte 22.
    const std::span name(variable.name, std::strlen(variable.name) + 1);
    const std::span data(gathered ? gathered.get() : variable.elements,
                         static_cast<std::size_t>(variable.count()));
    const MatHeader header{typeCode<T>(), variable.rows, variable.columns, 0,
                           static_cast<std::int32_t>(name.size())};
    const bool written = writeFile(path->c_str(), {std::as_bytes(std::span(&header, 1)),
                                                   std::as_bytes(name), std::as_bytes(data)});
    return written ? succeeded : failed;
}

}  // namespace

template <MatElement T>
int saveMat(const T* data, int n, const char* variableName) {
    return save<T>({.name = variableName, .rows = n, .columns = 1, .elements = data}, askTheUser);
}

template <MatElement T>
int saveMat(const T* const* matrix, int columns, int rows, const char* variableName) {
    return save<T>({.name = variableName, .rows = rows, .columns = columns, .rowTable = matrix},
                   askTheUser);
}

int saveMat(const float* data, int n, const char* variableName, const char* fileName) {
    return save<float>({.name = variableName, .rows = 1, .columns = n, .elements = data}, fileName);
}

int saveMat(const float* const* matrix, int columns, int rows, const char* variableName,
            const char* fileName) {
    return save<float>({.name = variableName, .rows = rows, .columns = columns, .rowTable = matrix},
                       fileName);
}

// The templates are defined only here, so other source files can link just the element types
// listed below.
template int saveMat(const float*, int, const char*);
template int saveMat(const double*, int, const char*);
template int saveMat(const std::int32_t*, int, const char*);
template int saveMat(const std::int16_t*, int, const char*);
template int saveMat(const std::uint16_t*, int, const char*);
template int saveMat(const float* const*, int, int, const char*);
template int saveMat(const double* const*, int, int, const char*);
template int saveMat(const std::int32_t* const*, int, int, const char*);
template int saveMat(const std::int16_t* const*, int, int, const char*);
template int saveMat(const std::uint16_t* const*, int, int, const char*);

}  // namespace tavrin
