// The acquisition box's port over the serial library.
#include <WorkstationAcquisition/ItCP210xPort.h>

#include <WorkstationBackend/DeviceReceivers.h>
#include <WorkstationBackend/MyLogFile.h>

#include <platform/SerialPorts.h>

#include <algorithm>

namespace workstation {
namespace {

constexpr uint32_t kBoxBaudRate = 1000000;
constexpr uint32_t kReadTimeoutMs = 100;
constexpr uint32_t kPurgeAll = kPurgeTxAbort | kPurgeRxAbort | kPurgeTxClear | kPurgeRxClear;

// Tests the frames in order and stops at the first misaligned one. ReadPending uses the answer to
// decide whether a tail of the block must be carried over.
bool EveryFrameAligned(std::span<const uint8_t, kAcqBlockBytes> block)
{
    for (int k = 0; k < kAcqFramesPerBlock; ++k)
        if (!IsAcqFrame(block.subspan(static_cast<size_t>(k * kAcqFrameBytes), static_cast<size_t>(kAcqFrameBytes))))
            return false;
    return true;
}

}  // namespace

CItCP210xPort::CItCP210xPort() = default;

CItCP210xPort::~CItCP210xPort()
{
    if (!m_port)
        return;
    if (m_open)
        Close();
    m_port->Release();
    m_port = nullptr;
}

int CItCP210xPort::FindAdapterPort()
{
    return platform::FindCp210xPort();
}

int CItCP210xPort::Open()
{
    if (!m_port) {
        if (IComPort* com = GetComPortLib())
            m_port = com->CreateSerialPort(nullptr, nullptr);
    }
    // An open line is left as it is: no second purge, and the start command is not sent again.
    if (m_open)
        return m_open;
    m_comNumber = FindAdapterPort();
    if (!m_port || m_comNumber == -1)
        return 0;
    m_open = m_port->Open(m_comNumber, kFileFlagOverlapped | kFileAttributeNormal);
    if (!m_open)
        return 0;
    m_carryLength = 0;
    m_port->PurgeComm(kPurgeAll);
    // The settings found on the line are saved before the changes. The box's values go into a
    // copy, so CloseLine can put the former ones back.
    m_port->GetCommState(&m_savedState);
    SerialDcb line = m_savedState;
    line.BaudRate = kBoxBaudRate;
    line.ByteSize = 8;
    line.Parity = kNoParity;
    line.StopBits = kOneStopBit;
    m_port->SetReadTimeout(kReadTimeoutMs);
    m_port->SetCommState(&line);
    m_port->Write(kAcqStartCommand.data(), kAcqCommandBytes);
    return m_open;
}

// Never waits for a whole block: it returns kAcqBlockNotYet until the queue holds the missing
// bytes. A failure closes the line, so OpenResult() drops to zero and a later Open() starts
// afresh.
int CItCP210xPort::ReadPending(std::span<uint8_t, kAcqBlockBytes> block)
{
    if (!m_port || !m_open)
        return kAcqPortFailed;
    uint32_t errors = 0;
    SerialComStat status;
    if (!m_port->ClearCommError(&errors, &status)) {
        CloseLine();
        return kAcqPortFailed;
    }
    CMyLogFile::GetInstance().WriteLog(kLogInfo, "Recive CP210x Data,ClearCommError:%d~%d",
                                       static_cast<int>(status.cbInQue), kAcqBlockBytes);
    // Bytes carried from the previous block count towards this one, so only the rest has to be in
    // the queue.
    const int fresh = kAcqBlockBytes - m_carryLength;
    if (status.cbInQue < static_cast<uint32_t>(fresh))
        return kAcqBlockNotYet;
    std::copy_n(m_carry.begin(), m_carryLength, block.begin());
    // A short read happens only when the line fails or closes: the block would be incomplete.
    if (m_port->Read(block.data() + m_carryLength, fresh) != fresh) {
        CloseLine();
        return kAcqPortFailed;
    }
    m_carryLength = 0;
    if (!EveryFrameAligned(block)) {
        // The misaligned block is still handed out, but its tail from the next frame start is kept
        // to open the following block. With a start of 5, all but 5 bytes are carried and the next
        // call reads 5 new ones, which brings the stream back into step.
        const int start = NextAcqFrameStart(block);
        m_carryLength = kAcqBlockBytes - start;
        std::copy_n(block.begin() + start, m_carryLength, m_carry.begin());
    }
    return kAcqBlockRead;
}

void CItCP210xPort::CloseLine()
{
    m_open = 0;
    m_carryLength = 0;
    if (!m_port)
        return;
    // The saved settings can only be written back while the port is still open, so this comes
    // before Close().
    m_port->SetCommState(&m_savedState);
    m_port->Close();
}

int CItCP210xPort::Close()
{
    CloseLine();
    return 0;
}

AcqCommandWrite CItCP210xPort::WriteCommand(const AcqCommand& command)
{
    if (!m_port || !m_open)
        return AcqCommandWrite::NotOpen;
    return m_port->Write(command.data(), kAcqCommandBytes) < 0 ? AcqCommandWrite::Failed : AcqCommandWrite::Written;
}

}  // namespace workstation
