/*
 * vexal.h - the exported interface of the VX300 file library (libVX300.so).
 *
 * The library turns what a VX300 or VX400 instrument sends into the system's
 * compressed event file, and reads any VX300/VX400 event file into the flat
 * temporary file that the programs parse. Every layout it reads or writes is
 * described in docs/formats.md.
 *
 * Conventions of every export:
 *  - plain C functions, called synchronously on the caller's one thread;
 *    each process has its own library state and its own debug log;
 *  - paths are NUL-terminated 8-bit strings of at most 255 bytes; a longer
 *    input path gives VEXAL_INPUT_OPEN, a longer output path VEXAL_OUTPUT_OPEN;
 *    a null pointer counts as an empty string;
 *  - the result is one byte: 0 for success, otherwise one of the codes below;
 *  - every export works whether or not InitVexalDll was called first;
 *  - no export leaves a partial or stale output file: outputs are written
 *    under a temporary name in the same folder and renamed into place only
 *    after every step succeeded.
 *
 * The input files are recognised by their content, never by their name:
 *  hex-text download or file (.VXH), binary download or file (.VXC),
 *  instrument-compressed download, compressed event file (.VXZ / .VX4).
 *
 * This header is valid C and C++.
 */
#ifndef VEXAL_H
#define VEXAL_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VEXAL_BUILDING_LIBRARY)
#define VEXAL_API __attribute__((visibility("default")))
#else
#define VEXAL_API
#endif

/* Result codes (one byte). */
enum VexalResult {
    VEXAL_OK = 0,
    VEXAL_VXH_LAYOUT = 1,      /* hex-text (.VXH) input fails its layout            */
    VEXAL_VXC_LAYOUT = 2,      /* binary (.VXC): summary length below 652, or event
                                  length 0 or beyond the file                       */
    VEXAL_DLZ_CHECK = 3,       /* instrument-compressed download fails its trailer
                                  or CRC-32 check                                   */
    VEXAL_VXZ_CHECK = 4,       /* .VXZ / .VX4 file fails its trailer or CRC-32 check */
    VEXAL_DOWNLOAD_CRC = 5,    /* a downloaded reply's frame CRC-32 does not match
                                  (vexal_ProcessDownloads only; the reply is to be
                                  asked for again, never stored)                    */
    VEXAL_NO_MEMORY = 6,       /* out of memory                                     */
    VEXAL_INPUT_OPEN = 7,      /* the input file cannot be opened or read           */
    VEXAL_OUTPUT_OPEN = 8,     /* the output file cannot be created or written      */
    VEXAL_UNKNOWN_KIND = 9,    /* the content is of no known kind                   */
    VEXAL_EVENT_TOO_LONG = 10, /* the event block is longer than its buffer         */
    VEXAL_TOO_SHORT = 11,      /* input of 385 bytes or fewer, or a decompressed
                                  summary shorter than its kind requires            */
    VEXAL_LENGTHS = 13,        /* a compressed length is larger than the file       */
    VEXAL_COMPRESS = 15,       /* compression failed                                */
    VEXAL_DECOMPRESS = 16,     /* a block does not decompress                       */
    VEXAL_VERSION = 100        /* compression version is not 2                      */
};

/*
 * Empties the library's data structures, opens the debug log at log_path
 * (closing a log already open; appending, created when missing; an empty
 * path means <root>/QUILLON.TMP/debugLogDll.txt, where <root> is the
 * QUILLON_ROOT environment value or else the home folder) and allocates the
 * compression work area once (a second call keeps it).
 * Result: nonzero when the work area is allocated, 0 when the allocation
 * failed (a log line says so).
 */
VEXAL_API unsigned char InitVexalDll(const char *log_path);

/*
 * Closes a log that is still open (as vexal_CloseLogFile does), opens
 * log_path for appending (created when missing; empty = the default above),
 * writes two line feeds and the line "Debug File Open: " followed by the
 * local date and time, and starts the log's elapsed-time clock. A log that
 * cannot be opened just stays closed. Result: 0 in every case.
 */
VEXAL_API unsigned char vexal_OpenLogFile(const char *log_path);

/*
 * When a debug log is open, writes the line "Debug File Closed: " followed
 * by the local date and time, and closes it; otherwise does nothing.
 * Result: 0 in every case.
 */
VEXAL_API unsigned char vexal_CloseLogFile(void);

/*
 * Converts a download (or an event file) of any of the four kinds at
 * in_path into the compressed event file at out_path. Empties the data
 * structures before and after, whatever the result. The output exists only
 * when the result is 0; on failure an older file at out_path is removed, so
 * a caller never takes a stale file for the new one. A reply whose frame
 * carries a nonzero CRC-32 is checked against it (code 5 on a mismatch).
 * Result: 0, or 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 100.
 */
VEXAL_API unsigned char vexal_ProcessDownloads(const char *in_path, const char *out_path);

/*
 * Reads the event file (or download) at in_path, of any of the four kinds,
 * and writes the flat temporary file at tmp_path: 38-byte transmit header
 * with "1", "1", "2" at bytes 30, 31 and 34, the 696-byte summary, the event
 * block, 4 zero bytes, CR CR LF. On any failure nothing is written and a
 * temporary file left by an earlier call keeps its content. Stored files are
 * not checked against a frame CRC. Frees the structure that held the file
 * as read; the uncompressed summary and event stay until
 * vexal_ClearStructures.
 * Result: 0, or 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 16, 100.
 */
VEXAL_API unsigned char vexal_ReadVexalCreateTmp(const char *in_path, const char *tmp_path);

/*
 * Reads the event file (or download) at in_path as vexal_ReadVexalCreateTmp
 * does, and holds its flat image (the bytes that function writes) in memory
 * instead of writing a file: copies the image's first bytes, at most
 * capacity, to flat (which may be null when capacity is 0) and sets
 * *flat_length, when flat_length is not null, to the image's whole length,
 * 741 + L. The image stays for vexal_CopyFlat until vexal_ClearStructures or
 * the next export that reads. On failure nothing is copied and *flat_length
 * is 0. Writes no file.
 * Result: 0, or 1, 2, 3, 4, 6, 7, 9, 10, 11, 13, 16, 100.
 */
VEXAL_API unsigned char vexal_ReadVexalFlat(const char *in_path, unsigned char *flat,
                                            unsigned long capacity, unsigned long *flat_length);

/*
 * Copies the first bytes, at most capacity, of the flat image that the last
 * successful vexal_ReadVexalFlat or vexal_ReadVexalCreateTmp holds to flat.
 * Result: 0, or VEXAL_INPUT_OPEN when no image is held (none was read, the
 * last read failed, or the structures were emptied since).
 */
VEXAL_API unsigned char vexal_CopyFlat(unsigned char *flat, unsigned long capacity);

/*
 * Frees and zeroes the library's three data structures (the file as read,
 * the uncompressed summary and event, the compressed output). Result: 0.
 */
VEXAL_API unsigned char vexal_ClearStructures(void);

/*
 * Writes an event's details into the event file at path, replacing it
 * atomically: a compressed event file (.VXZ / .VX4) is decompressed,
 * patched, compressed again and given its new CRC-32 (its volatile record
 * is kept); a binary file (.VXC) and a hex-text file (.VXH) are patched
 * where they stand in the same layout, and a .VXC frame CRC-32 that matched
 * before is brought up to date (a zero CRC slot stays zero).
 *
 * company, operator_name, location: at most 30 bytes each; notes: at most
 * 100 bytes; longer texts are cut, shorter ones filled with 00 bytes, and
 * each field is followed by the bytes 00 FF. A null text keeps the stored
 * one. distance_hundredths (feet x 100) and weight_hundredths (pounds x 100
 * per delay) are written as stored; a negative value keeps the stored one.
 * Empties the data structures before and after.
 * Result: 0, or the reading codes of vexal_ReadVexalCreateTmp, or 15, or 8
 * when the file cannot be replaced. On failure the file is unchanged.
 */
VEXAL_API unsigned char vexal_UpdateDetails(const char *path, const char *company,
                                            const char *operator_name, const char *location,
                                            const char *notes, long distance_hundredths,
                                            long weight_hundredths);

#ifdef __cplusplus
}
#endif

#endif /* VEXAL_H */
