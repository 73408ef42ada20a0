/*
 * Checks arrays of one, two and three dimensions that own their memory: what a resize leaves in
 * them, how empty ones differ from failed ones, and that every block is released. A probe counts
 * outstanding blocks and can make one chosen request fail. The arrays live in an inner scope or
 * are checked straight after a failure, so the count is read when it should be zero. A failed
 * array keeps its requested sizes but has null data, and can be resized again.
 */
#include "dsp/arrays.h"

#include "platform/element_types.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

// The arrays own their blocks, and a plain copy would release them twice.
static_assert(!std::is_copy_constructible_v<Array1D<float>> &&
              !std::is_copy_assignable_v<Array2D<float>> &&
              !std::is_copy_constructible_v<Array3D<float>>);

template <class T>
T nonzero() {
    if constexpr (std::is_pointer_v<T>) {
        // Static, so every call for a type returns the same address and filled values can be
        // compared with it.
        static std::remove_pointer_t<T> target;
        return &target;
    } else {
        return 5;
    }
}

template <class T>
bool allAre(const T* values, int n, T expected) {
    return std::count(values, values + n, expected) == n;
}

template <class T>
class OneDimension : public ::testing::Test {};
using OneDimensionTypes =
    ::testing::Types<double, float, int, short, double*, float*, int*, Complex<float>, char>;
TYPED_TEST_SUITE(OneDimension, OneDimensionTypes);

TYPED_TEST(OneDimension, IsZeroedByEveryResizeAndOutlivesAFailedOne) {
    using T = TypeParam;
    // Requests count from 0: the constructor and the resize to 4 succeed, and the resize to 7
    // fails.
    const AllocationProbe probe(2);
    {
        Array1D<T> array(4);
        array.fill(nonzero<T>());
        EXPECT_TRUE(allAre(array.data(), 4, nonzero<T>()));
        // Even a resize to the same size must zero the values.
        array.resize(4);
        EXPECT_TRUE(allAre(std::as_const(array).data(), 4, T{}));
        EXPECT_EQ(&array.at(3), array.data() + 3);

        array.resize(7);
        // The size says 7 but there is no memory, so fill has to check the pointer and not the
        // size.
        array.fill(nonzero<T>());
        EXPECT_TRUE(array.data() == nullptr && array.size() == 7);
        array.resize(0);
        // An empty array has a pointer, which tells it from a failed or default one.
        EXPECT_TRUE(array.data() != nullptr && array.size() == 0);
        EXPECT_TRUE(Array1D<T>().data() == nullptr);
    }
    EXPECT_EQ(probe.outstanding, 0);
}

template <class T>
class RowPointers : public ::testing::Test {};
using RowPointerTypes = ::testing::Types<double, float, int, short, Complex<float>, char>;
TYPED_TEST_SUITE(RowPointers, RowPointerTypes);

TYPED_TEST(RowPointers, AreZeroedByEveryResizeAndReleasedWithTheirOldSizes) {
    using T = TypeParam;
    const AllocationProbe probe;
    {
        Array2D<T> plane(3, 2);
        plane.fill(nonzero<T>());
        EXPECT_TRUE(allAre(plane.row(2), 2, nonzero<T>()));
        EXPECT_EQ(&plane.rowTable[2][1], plane.row(2) + 1);
        // Fewer but longer rows: the three old rows must be released by the old count, before it
        // is overwritten with 2.
        plane.resize(2, 5);
        EXPECT_TRUE(plane.getRows() == 2 && plane.getCols() == 5);
        EXPECT_TRUE(allAre(std::as_const(plane).data()[1], 5, T{}));

        Array3D<T> cube(3, 4, 2);
        cube.planes[1][2][1] = nonzero<T>();
        EXPECT_EQ(cube.data()[1][2][1], nonzero<T>());
        cube.resize(2, 3, 5);
        EXPECT_TRUE(cube.getDim1() == 2 && cube.getDim2() == 3 && cube.getDim3() == 5);
        EXPECT_TRUE(allAre(std::as_const(cube).data()[1][2], 5, T{}));

        EXPECT_TRUE(!Array2D<T>().data() && !Array3D<T>().data());
        // A size of 0 still yields tables and rows that aren't null, unlike the default arrays
        // above.
        EXPECT_TRUE(Array2D<T>(0, 3).data() && Array2D<T>(2, 0).row(1));
        EXPECT_TRUE(Array3D<T>(0, 2, 2).data() && Array3D<T>(2, 0, 2).data()[1]);
    }
    EXPECT_EQ(probe.outstanding, 0);
}

TYPED_TEST(RowPointers, AnyFailedBlockLeavesNullAndLeaksNothing) {
    using T = TypeParam;
    // One request for the row table and one for each of 3 rows, each failing in turn.
    for (int failing = 0; failing < 1 + 3; ++failing) {
        const AllocationProbe probe(failing);
        Array2D<T> plane(3, 4);
        plane.fill(nonzero<T>());
        EXPECT_TRUE(!plane.data() && plane.getRows() == 3 && plane.getCols() == 4);
        EXPECT_EQ(probe.outstanding, 0);
        // Only one request fails per probe, so the same object must recover here.
        plane.resize(1, 1);
        EXPECT_TRUE(plane.data());
    }
    // One request for the plane table, then a row table and 3 rows for each of 2 planes: 9 in all.
    // A late failure has to undo the complete planes before it.
    for (int failing = 0; failing < 1 + 2 * (1 + 3); ++failing) {
        const AllocationProbe probe(failing);
        Array3D<T> cube(2, 3, 4);
        EXPECT_TRUE(!cube.data() && cube.getDim1() == 2 && cube.getDim3() == 4);
        EXPECT_EQ(probe.outstanding, 0);
        cube.resize(1, 1, 1);
        EXPECT_TRUE(cube.data());
    }
}

}  // namespace
}  // namespace tavrin::test
