"""Clock times of sample indexes, computed with Python's datetime as an outside reference.

Input lines: begin as "year month day hour minute second", then "rate", then the indexes to
convert and the day offsets to apply. Output: for each index i, "days_<i>" (days since
1899-12-30) and "ms_<i>" (milliseconds of the day); for each day offset k, "date_<k>" as
YYYYMMDD of the begin plus k days.
"""
import datetime
import sys

with open(sys.argv[1]) as source:
    lines = [line.split() for line in source if line.strip()]
begin = datetime.datetime(*[int(v) for v in lines[0]])
rate = int(lines[1][0])
indexes = [int(v) for v in lines[2]]
day_offsets = [int(v) for v in lines[3]]
epoch = datetime.datetime(1899, 12, 30)
with open(sys.argv[2], "w") as out:
    for index in indexes:
        whole, part = divmod(index, rate)
        ms = whole * 1000 + (part * 1000) // rate
        at = begin + datetime.timedelta(milliseconds=ms)
        span = at - epoch
        out.write(f"days_{index} {span.days}\n")
        out.write(f"ms_{index} {span.seconds * 1000 + span.microseconds // 1000}\n")
    for k in day_offsets:
        out.write(f"date_{k} {(begin + datetime.timedelta(days=k)).strftime('%Y%m%d')}\n")
