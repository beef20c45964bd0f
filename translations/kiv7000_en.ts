<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
    <context>
        <name>CAboutDlg</name>
        <message>
            <source>KIV-7000(V2)，%1 版</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>依据 Apache 许可证 2.0 版发布</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CSetDlg</name>
        <message>
            <source>语言：</source>
            <translation>Language:</translation>
        </message>
        <message>
            <source>跟随系统</source>
            <translation>System default</translation>
        </message>
        <message>
            <source>语言在程序下次启动时更改。</source>
            <translation>The language changes the next time the program starts.</translation>
        </message>
    </context>
</TS>
