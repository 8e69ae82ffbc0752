// Kit encoding and decoding throughput, each beside memcpy of the same bytes.
#include "bench/BenchClock.h"

#include "Upgrader/kit/core/KSDecoder.h"
#include "Upgrader/kit/core/KSEncoder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCount = 1000;
constexpr uint16_t kTag = 0x626E; // "bn"

struct Numbers {
    uint32_t values[kCount];
    void Write(CKSSimpleStream& s) const {
        CKSSerializableEncoder enc(&s, KSHeaderWord(kTag, 1, 1));
        for (uint32_t v : values)
            enc.WriteDword(v);
    }
    void Read(CKSSimpleStream& s) {
        CKSSerializableDecoder dec(&s, kTag);
        for (uint32_t& v : values)
            v = dec.ReadDword();
    }
};

struct Names {
    char names[kCount][16];
    void Write(CKSSimpleStream& s) const {
        CKSSerializableEncoder enc(&s, KSHeaderWord(kTag, 1, 1));
        for (const auto& n : names)
            enc.WriteString(n);
    }
    void Read(CKSSimpleStream& s) {
        CKSSerializableDecoder dec(&s, kTag);
        for (auto& n : names)
            dec.ReadStringInto(n, sizeof n);
    }
};

struct Member {
    uint32_t id = 0, level = 0;
    char name[16] = {};
    BOOL Serialize(CKSSimpleStream& s) const {
        CKSSerializableEncoder enc(&s, KSHeaderWord(0x6D62, 1, 1));
        enc.WriteDword(id);
        enc.WriteDword(level);
        enc.WriteString(name);
        return 1;
    }
    BOOL Deserialize(CKSSimpleStream& s) {
        CKSSerializableDecoder dec(&s, 0x6D62);
        if (!dec.m_bOk)
            return 0;
        id = dec.ReadDword();
        level = dec.ReadDword();
        dec.ReadStringInto(name, sizeof name);
        return dec.m_bOk;
    }
};

struct Members {
    std::vector<Member> list;
    void Write(CKSSimpleStream& s) const {
        CKSSerializableEncoder enc(&s, KSHeaderWord(kTag, 1, 1));
        enc.WriteDword(static_cast<uint32_t>(list.size()));
        for (const Member& m : list)
            m.Serialize(s);
    }
    void Read(CKSSimpleStream& s) {
        CKSSerializableDecoder dec(&s, kTag);
        list.clear();
        Member next;
        KSReadRecordList(dec, [&] {
            if (!next.Deserialize(s))
                return false;
            list.push_back(next);
            return true;
        });
    }
};

// Encodes `object` into a fresh stream and decodes the frame back into
// `target`, each timed beside memcpy of the frame's bytes.
template <class T> void Measure(const char* name, const T& object, T& target) {
    CKSSimpleStream sample;
    object.Write(sample);
    const uint8_t* frame = sample.FinishFrame();
    uint32_t size = sample.GetFrameSize();
    double baseline = bench::MemcpySeconds(size);

    double encode = bench::SecondsPerCall([&] {
        CKSSimpleStream s;
        object.Write(s);
        bench::Touch(s.FinishFrame());
    });
    double decode = bench::SecondsPerCall([&] {
        CKSSimpleStream s;
        s.Attach(frame, size, 1);
        target.Read(s);
        bench::Touch(&target);
    });
    std::string label = std::string("encode ") + name;
    bench::Report(label.c_str(), size, encode, baseline);
    label = std::string("decode ") + name;
    bench::Report(label.c_str(), size, decode, baseline);
}

} // namespace

int main() {
    std::printf("kit encoding and decoding (ratio: time of the operation / time of memcpy of its frame)\n");

    static Numbers numbers, numbersBack;
    for (uint32_t i = 0; i < kCount; ++i)
        numbers.values[i] = i * 2654435761u;
    Measure("record of 1000 u32 fields", numbers, numbersBack);

    static Names names, namesBack;
    for (uint32_t i = 0; i < kCount; ++i)
        std::snprintf(names.names[i], sizeof names.names[i], "player%04u", i);
    Measure("record of 1000 short strings", names, namesBack);

    Members members, membersBack;
    for (uint32_t i = 0; i < kCount; ++i) {
        Member m;
        m.id = i;
        m.level = i % 99;
        std::snprintf(m.name, sizeof m.name, "member%04u", i);
        members.list.push_back(m);
    }
    Measure("list of 1000 nested records", members, membersBack);
    return 0;
}
