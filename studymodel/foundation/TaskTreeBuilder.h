#pragma once
// Builds an attribute tree element by element, in the order a task file names
// them: the reader feeds it names and decoded values, and it puts them straight
// into the nodes' maps, one look-up per element.
#include <cstddef>
#include <string>
#include <vector>

#include "CQRDString.h"
#include "foundation/CQRDProjectSettings.h"

namespace qrd::detail {

// Bad input must not exhaust memory or the stack: an element whose index is
// negative or above maxChildIndex, whose index would add more empty entries
// ahead of it than the load may still create, or that lies deeper than
// maxNestingDepth levels below the root is read and dropped (the tree is
// copied and freed recursively, so its depth is bounded).
//
// The empty entries of one load are bounded twice: by maxPaddingEntries, and
// by paddingPerCharacter for each ASCII character read up to the element that
// asks for them. Every entry becomes a node, and often a feature, for each
// reader that lists it, so a file of n bytes never yields more than O(n)
// entries: a one-line text with a large index costs what its bytes allow,
// not what the index asks. ASCII characters are counted, not bytes or units,
// so a file and its decoded text get the same tree. Real entries need a tag
// each, so the file's size bounds them and they are never charged.
struct TaskReaderLimits {
    int maxChildIndex = 1000000;
    std::size_t maxNestingDepth = 256;
    std::size_t maxPaddingEntries = 1000001;
    std::size_t paddingPerCharacter = 4;
};

class TaskTreeBuilder {
public:
    // Fills root's maps, which it empties first; directory expands "${CONFIGDIR}".
    TaskTreeBuilder(CQRDProjectSettings& root, const std::wstring& rootEndTag,
                    const std::wstring& directory, const TaskReaderLimits& limits = {});

    // True once the root's end tag has closed every open element.
    bool Done() const { return m_depth == 0; }
    // The end tag of the innermost open element.
    const std::wstring& EndTag() const { return m_frames[m_depth - 1].endTag; }
    void Close() { --m_depth; }

    // Opens entry index of name's child list, grown with empty nodes and the
    // entry emptied; an entry out of bounds is opened as dropped content.
    // charactersRead: the ASCII characters of the text read so far; a caller
    // that reads no text leaves only the fixed bound.
    static constexpr std::size_t kNoText = static_cast<std::size_t>(-1);
    void OpenChild(const std::wstring& name, int index, std::size_t charactersRead = kNoText);
    // The scalar value or the value list of name, created when absent; null
    // inside dropped content.
    std::wstring* Scalar(const std::wstring& name);
    std::vector<std::wstring>* List(const std::wstring& name);

    // A "${CONFIGDIR}" value gets the directory, in place. Most values cannot
    // hold the token: only those starting with '$' are looked at.
    void Expand(std::wstring& value) const {
        if (!m_directory.empty() && !value.empty() && value[0] == L'$') ExpandToken(value);
    }

private:
    struct Frame {
        CQRDProjectSettings* node;  // null: content is read and dropped
        std::wstring endTag;
    };
    template <typename Map>
    typename Map::mapped_type& Entry(Map& map);
    CQRDProjectSettings* Open(const std::wstring& name);
    void ExpandToken(std::wstring& value) const;

    // Frames above m_depth keep their end tags' room for the next element.
    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
    CQRDString m_key;
    const std::wstring& m_directory;
    TaskReaderLimits m_limits;
    std::size_t m_paddingUsed = 0;
};

}  // namespace qrd::detail
