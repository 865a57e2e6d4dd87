/* The fingerprint terminals' command packets over one TCP connection.
 *
 * One current connection serves the whole process; calls must not overlap.
 * Every call answers ZXNET_OK when the terminal answered, whether it
 * accepted (*status = 1) or refused (*status = 0, its code in *value), and
 * ZXNET_FAILED when an argument is refused (nothing is then sent), no
 * connection is current, or no usable reply came. The out-parameters are
 * written only with ZXNET_OK; `value` may be null.
 *
 * Every reply is awaited for up to ZXNET_REPLY_WAIT_MS, whatever time-out is
 * passed; the time-out arguments keep the serial transport's call shape.
 * Before each packet, bytes still waiting from earlier replies are discarded
 * (SocketReadDataOnline sends nothing and discards nothing).
 */
#ifndef ZXNET_ZXNET_H
#define ZXNET_ZXNET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZXNET_OK 1
#define ZXNET_FAILED 0

/* Status values. */
#define ZXNET_ACCEPTED 1
#define ZXNET_REFUSED 0

#define ZXNET_REPLY_WAIT_MS 8000
/* Largest block of one data packet (write) and of one reply (read). */
#define ZXNET_MAX_WRITE_BLOCK 9987
#define ZXNET_MAX_READ_BLOCK 9993

/* Opens host:port (dotted IPv4 address or host name; within 8,000 ms) and
 * makes it current. A host already open: on the same port it becomes current
 * again (connected afresh when its peer has closed the connection since);
 * on another port ZXNET_FAILED and the current connection stays. */
int32_t SocketOpen(const char* host, int32_t port);

/* Closes the current connection gracefully; none is current afterwards.
 * Always ZXNET_OK, also when none was current. */
int32_t SocketClose(void);

/* One command (three attempts when no usable reply comes). */
int32_t SocketSendCommand(uint8_t machine, uint8_t command, uint32_t param, uint16_t* status, uint32_t* value,
                          int32_t timeoutMs);

/* A data area of `total` bytes in blocks of `blockSize` (1 to
 * ZXNET_MAX_READ_BLOCK, at most 65,535 blocks); one attempt per block. A
 * refused block ends the read; *value is the last reply's value. */
int32_t SocketReadData(uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command, uint32_t param,
                       uint16_t* status, uint32_t* value, int32_t timeoutMs, int32_t blockSize);

/* The same for writing (block size 1 to ZXNET_MAX_WRITE_BLOCK); three
 * attempts per block. A total of 0 sends nothing and answers accepted, 0. */
int32_t SocketWriteData(const uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command, uint32_t param,
                        uint16_t* status, uint32_t* value, int32_t timeoutMs, int32_t blockSize);

/* The wake-up packet, 30 times; ZXNET_FAILED at the first short send. */
int32_t SocketDevicePowerON(void);

/* One reply bringing `length` data bytes (at most ZXNET_MAX_READ_BLOCK),
 * taken without sending anything; `machine` and `timeoutMs` are unused. */
int32_t SocketReadDataOnline(uint8_t* buf, uint32_t length, uint8_t machine, uint16_t* status, uint32_t* value,
                             int32_t timeoutMs);

#ifdef __cplusplus
}
#endif

#endif
