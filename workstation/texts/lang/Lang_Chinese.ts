<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN" name="CHS" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name>messagebox</name>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>重试</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
