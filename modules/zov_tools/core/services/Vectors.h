#pragma once

namespace zov
{
namespace Vectors
{
    /** Moves the first occurrence of element to the end, keeping the others' order.
        Returns whether the element was found. */
    template <typename T>
    bool moveToEnd (std::vector<T*>& vector, T* element)
    {
        auto it = std::find (vector.begin(), vector.end(), element);
        if (it == vector.end())
            return false;

        std::rotate (it, it + 1, vector.end());
        return true;
    }

    /** Removes the first occurrence of element, if any. */
    template <typename T>
    void eraseFirst (std::vector<T*>& vector, T* element)
    {
        if (auto it = std::find (vector.begin(), vector.end(), element); it != vector.end())
            vector.erase (it);
    }
} // namespace Vectors
} // namespace zov
