<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message>
        <source>登录</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Enter the password...</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Wrong server address</translation>
    </message>
    <message>
        <source>alice</source>
        <translation>Alice</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>机构</source>
        <translation>Organisation</translation>
    </message>
</context>
<context>
    <name>messagebox</name>
    <message>
        <source>ok</source>
        <translation>Fine</translation>
    </message>
</context>
</TS>
