// The receive framing of the ABP recorder link.
#include <VelmoraAbpDataMgr/AbpReceiveBlock.h>

#include <algorithm>

void CAbpReceiveBlock::Expect(int length) {
    m_expected = std::clamp(length, 0, kCapacity);
    Clear();
}

int CAbpReceiveBlock::Room(int queued) const {
    const int limit = m_expected > 0 ? m_expected : kCapacity;
    return std::clamp(std::min(queued, limit - m_count), 0, kCapacity - m_count);
}

bool CAbpReceiveBlock::Added(int n) {
    m_count = std::clamp(m_count + std::max(n, 0), 0, kCapacity);
    if (m_expected > 0 && m_count >= m_expected) return true;
    if (m_count == kCapacity) Clear();  // full without a block: the bytes are dropped
    return false;
}

void CAbpReceiveBlock::Clear() {
    m_bytes.fill(0);
    m_count = 0;
}
